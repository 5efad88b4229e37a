// The skin builder: a skin file read into a control tree.
#pragma once

#include "kit/control.h"
#include "kit/dui_string.h"
#include "kit/paint_manager.h"

// CDialogBuilder: reads a skin file (format: skin/README.md) into a control tree and the
// window attributes and fonts of a paint manager. Main thread only.
class CDialogBuilder {
 public:
  // Returns the root container (the caller owns it) or null; then GetError says what is wrong
  // as "<file>:<line>: <what>". Missing images do not fail the skin: they are written to
  // standard error and recorded in the manager's skin warnings.
  CControlUI* Create(LPCTSTR pstrSkinPath, IDialogBuilderCallback* pCallback,
                     CPaintManagerUI* pManager);
  CDuiString GetError() const;

 private:
  CDuiString m_sError;
};
