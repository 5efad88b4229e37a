// NavigationGuard: the program's say in one browser's navigations, as OnBeforeBrowse reports
// them. The engine names no maker for a navigation (only the frame it happens in, and for a
// sub-frame not even which one), so the guard keeps the least private place a document of this
// browser has come from since the program last loaded a page of its own, and judges what a
// navigation may name by that: an advert's frame inside a page on this machine cannot use the
// page's standing. The requests themselves are judged by their real initiator (RequestGuard).
// One per browser; main thread.
#pragma once

#include <string>
#include <string_view>

#include "browser/request_policy.h"

class NavigationGuard {
 public:
  // What OnBeforeBrowse saw, in its own terms.
  struct Navigation {
    std::wstring_view target;
    std::wstring_view frameUrl;  // the navigating frame's address (the main frame's for it)
    bool mainFrame;
    bool programsOwn;  // the program's own load (LoadURL): it chose the address
    bool redirect;
  };

  // Whether the navigation may go on; notes it when it may.
  bool Allow(const Navigation& navigation);
  // Whether a page of this browser may have the program open `target` as the game window's own
  // request: only a web address that the least private document seen could reach itself.
  bool MayHandOver(std::wstring_view target) const;
  // Whether F5 may load `url` again: a web address no more private than the program's own last
  // load here (an error page left by a redirect to this machine stays where it is).
  bool MayReload(std::wstring_view url) const;
  // The program's own last load, what F5 loads when the page's address may not be loaded.
  const std::wstring& OwnAddress() const { return m_own; }

 private:
  std::wstring m_own;                               // the program's last LoadURL target
  AddressSpace m_ownSpace = AddressSpace::kPublic;  // and its space
  AddressSpace m_least = AddressSpace::kPublic;     // least private document since then
  std::wstring m_chain;                             // the main frame's latest target
};
