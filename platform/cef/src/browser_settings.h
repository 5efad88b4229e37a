// Applies a CefBrowserSettings to a page's QWebEngineSettings. Fields left at STATE_DEFAULT,
// zero or empty keep Qt's defaults; Qt's own error page is always off, since failed loads go to
// the client's OnLoadError. Main thread.
#pragma once

#include "cef_settings.h"

class QWebEngineSettings;

namespace cefqt {

void ApplyBrowserSettings(const CefBrowserSettings& settings, QWebEngineSettings& target);

}  // namespace cefqt
