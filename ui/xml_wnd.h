// The common base of Orvenhal's skinned windows: a kit window that keeps the name of its skin
// file. Every window belongs to the one window class "XMLWnd" and finds its skin through the
// kit's resource path (the `skin` folder beside the executable).
#pragma once

#include <UIlib.h>

class CXMLWnd : public WindowImplBase {
 public:
  explicit CXMLWnd(LPCTSTR pszXMLName) : m_strXMLName(pszXMLName) {}
  ~CXMLWnd() override = default;

  LPCTSTR GetWindowClassName() const override { return L"XMLWnd"; }
  CDuiString GetSkinFile() override { return m_strXMLName; }
  CDuiString GetSkinFolder() override { return L""; }

 private:
  const CDuiString m_strXMLName;
};
