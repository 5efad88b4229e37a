#include "browser/game_address.h"

#include "browser/url_text.h"

bool IsGameAddress(std::wstring_view url) {
  // Only a web address: the game window has no address bar, so a local file or another scheme
  // shown there would pass for the game (or for a login form) with nothing to tell them apart.
  if (!StartsWithNoCase(url, L"http://") && !StartsWithNoCase(url, L"https://")) return false;
  return url.find(L"client=2") != std::wstring_view::npos ||
         url.find(L"client=3") != std::wstring_view::npos;
}
