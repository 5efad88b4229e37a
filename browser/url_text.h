// Small helpers for reading URL text that a page controls.
#pragma once

#include <cstddef>
#include <cwctype>
#include <string_view>

// Whether `text` begins with `prefix`, ignoring the case of `text`; `prefix` is lower case
// (a scheme such as L"https://").
inline bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i]))) != prefix[i]) {
      return false;
    }
  }
  return true;
}
