// The common base of Orvenhal's skinned windows: a kit window that keeps the name of its skin
// file. Every window belongs to the one window class "XMLWnd" and finds its skin through the
// kit's resource path (the `skin` folder beside the executable).
//
// Ownership: a window object is made with new by whoever opens the window and frees itself once
// its window is gone (however the window went, and also when Create fails: a null result means
// the object is gone already). The launcher alone is deleted by the entry point instead.
#pragma once

#include <UIlib.h>

class CXMLWnd : public WindowImplBase {
 public:
  explicit CXMLWnd(LPCTSTR pszXMLName) : m_strXMLName(pszXMLName) {}
  ~CXMLWnd() override = default;

  LPCTSTR GetWindowClassName() const override { return L"XMLWnd"; }
  CDuiString GetSkinFile() override { return m_strXMLName; }
  CDuiString GetSkinFolder() override { return L""; }
  // The skins use only the kit's own control classes.
  CControlUI* CreateControl(LPCTSTR) override { return nullptr; }
  // Nobody else frees these windows: opening and closing them must not grow the program.
  void OnFinalMessage(HWND hWnd) override {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
  }

 private:
  const CDuiString m_strXMLName;
};
