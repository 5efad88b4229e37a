// CefListValue: the framework's list of values, which it passes to a few callbacks this layer
// never makes (render-process start-up data). Present so that clients can name it.
#pragma once

#include <cstddef>

#include "cef_base.h"

class CefListValue : public virtual CefBase {
 public:
  virtual size_t GetSize() = 0;
};
