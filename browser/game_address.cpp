#include "browser/game_address.h"

#include <cwctype>

namespace {

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i]))) != prefix[i])
      return false;
  }
  return true;
}

}  // namespace

bool IsGameAddress(std::wstring_view url) {
  // Only a web address: the game window has no address bar, so a local file or another scheme
  // shown there would pass for the game (or for a login form) with nothing to tell them apart.
  if (!StartsWithNoCase(url, L"http://") && !StartsWithNoCase(url, L"https://")) return false;
  return url.find(L"client=2") != std::wstring_view::npos ||
         url.find(L"client=3") != std::wstring_view::npos;
}
