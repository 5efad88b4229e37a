// CefJSDialogHandler: the client's say in a page's JavaScript dialogs (alert, confirm, prompt)
// and in the "leave this page?" question of a beforeunload handler. Called on the main thread.
//
// Difference from the framework: Qt WebEngine asks the beforeunload question as a confirm() with
// its own fixed text ("Are you sure you want to leave this page? ..."); the layer hands a
// confirm with exactly that text to OnBeforeUnloadDialog, so a page's own confirm() of that very
// text counts as one too.
//
// The page waits for its answer, as in the framework. Where the client shows no dialog of its
// own, the layer shows one: titled with the origin of the frame that asked (the engine's
// security origin, not the top page's address), not modal to any window, so that the program's
// windows keep their close buttons and keys while it is up. A dialog still up when its browser
// goes is closed with it (as cancelled).
#pragma once

#include "cef_base.h"
class CefBrowser;
#include "cef_string.h"

enum cef_jsdialog_type_t {
  JSDIALOGTYPE_ALERT = 0,
  JSDIALOGTYPE_CONFIRM,
  JSDIALOGTYPE_PROMPT,
};

// Answers a dialog that the client shows itself. Once; later calls are ignored.
class CefJSDialogCallback : public virtual CefBase {
 public:
  virtual void Continue(bool success, const CefString& user_input) = 0;
};

class CefJSDialogHandler : public virtual CefBase {
 public:
  typedef cef_jsdialog_type_t JSDialogType;

  // Return true when the client shows the dialog itself and answers through `callback`;
  // false with *suppress_message true to answer at once as cancelled (an alert simply returns);
  // false otherwise for the layer's own dialog.
  virtual bool OnJSDialog(CefRefPtr<CefBrowser> /*browser*/, const CefString& /*origin_url*/,
                          JSDialogType /*dialog_type*/, const CefString& /*message_text*/,
                          const CefString& /*default_prompt_text*/,
                          CefRefPtr<CefJSDialogCallback> /*callback*/, bool& /*suppress_message*/) {
    return false;
  }
  // A beforeunload handler asks whether to leave the page. Return true when the client answers
  // through `callback` (success: leave); false for the layer's own dialog. `is_reload` is always
  // false here (Qt WebEngine does not say).
  virtual bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> /*browser*/,
                                    const CefString& /*message_text*/, bool /*is_reload*/,
                                    CefRefPtr<CefJSDialogCallback> /*callback*/) {
    return false;
  }
  // After each dialog, whoever showed it.
  virtual void OnDialogClosed(CefRefPtr<CefBrowser> /*browser*/) {}
};
