// Reading the values of skin attributes: numbers, lists of numbers, colours, booleans.
#pragma once

#include <windows.h>

#include <string>

#include "kit/dui_string.h"

namespace kit {

// The largest number (of pixels, ids) a skin may give, either sign.
inline constexpr int kMaxSkinNumber = 1000000;

// A whole decimal integer within ±kMaxSkinNumber, optionally signed and surrounded by blanks.
bool ParseInt(const std::wstring& text, int* out);
// Exactly `count` integers separated by commas; negative ones only when allowed.
bool ParseIntList(const std::wstring& text, int count, int* out, bool allowNegative);
// "#RRGGBB" (opaque) or "#AARRGGBB", as 0xAARRGGBB.
bool ParseColor(const std::wstring& text, DWORD* out);
// "true" or "false".
bool ParseBool(const std::wstring& text, bool* out);

// The messages a control gives for an attribute it cannot take.
CDuiString UnknownAttribute(LPCTSTR name);
CDuiString BadValue(LPCTSTR name, LPCTSTR value, LPCTSTR expected);

}  // namespace kit
