// A short notice over the game (where a screenshot went, a setting that could not be kept): a
// small window without focus at the top centre of the game window, also in full-screen mode,
// that hides itself after a few seconds.
// Main thread. Owned by the game window and destroyed with it; frees itself once its window is
// gone.
#pragma once

#include <string>

#include "common/xml_wnd.h"

class CDuiFormNotice : public CXMLWnd {
 public:
  CDuiFormNotice() : CXMLWnd(L"FormNotice.xml") {}

  // Shows `title` over `detail` for a few seconds, below the top strip of the window `over`.
  void Show(HWND over, const std::wstring& title, const std::wstring& detail);

  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
