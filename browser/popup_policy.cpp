#include "browser/popup_policy.h"

#include <cwctype>
#include <string>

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

bool IsOpenablePopupTarget(std::wstring_view url) {
  // The engine hands us a parsed, canonical URL, but a page controls its text: accept only a
  // scheme that is exactly http or https followed by "://" and a host, with no control
  // characters anywhere that a receiving program might split on.
  std::wstring_view rest;
  if (StartsWithNoCase(url, L"https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, L"http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == L'/') return false;
  for (wchar_t c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}
