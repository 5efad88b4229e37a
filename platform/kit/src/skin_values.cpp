/*
 * Turns the text of skin attributes into integers, integer lists, colours and booleans, and words
 * the messages for attributes that are refused. Numbers and colours are trimmed, narrowed to ASCII
 * and must parse to their last character; the list parser splits at commas and hands each piece to
 * the integer parser. Each parser returns false on bad input and writes its result only on
 * success, so a caller's default survives a failure.
 */
#include "skin_values.h"

#include <charconv>
#include <vector>

namespace kit {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

std::wstring Trim(const std::wstring& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Skin numbers are plain ASCII; anything else is simply not a number.
bool ToAscii(const std::wstring& text, std::string* out) {
  out->clear();
  for (wchar_t c : text) {
    if (c < 0x20 || c > 0x7E) return false;
    out->push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

bool ParseInt(const std::wstring& text, int* out) {
  std::string ascii;
  if (!ToAscii(Trim(text), &ascii) || ascii.empty()) return false;
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  // std::from_chars takes a minus sign but no plus, so a plus is stepped over first.
  if (*first == '+') ++first;
  int value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // The end check refuses trailing text: "12px" stops at the p.
  if (ec != std::errc() || end != last || first == last) return false;
  // Far beyond any screen; keeps the layout's sums of sizes clear of overflow.
  if (value < -kMaxSkinNumber || value > kMaxSkinNumber) return false;
  *out = value;
  return true;
}

bool ParseIntList(const std::wstring& text, int count, int* out, bool allowNegative) {
  std::vector<int> values;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(L',', start);
    const std::wstring part =
        text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    int value = 0;
    // An empty piece fails here, so "1,,2" and "1,2," are both refused.
    if (!ParseInt(part, &value) || (!allowNegative && value < 0)) return false;
    values.push_back(value);
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  if (static_cast<int>(values.size()) != count) return false;
  for (int i = 0; i < count; ++i) out[i] = values[static_cast<size_t>(i)];
  return true;
}

bool ParseColor(const std::wstring& text, DWORD* out) {
  std::string ascii;
  if (!ToAscii(Trim(text), &ascii) || ascii.empty() || ascii[0] != '#') return false;
  const std::string digits = ascii.substr(1);
  // Eight hex digits fill 32 bits, so the value cannot overflow. Six leave the top byte zero, and
  // it is then set to FF: "#FF8000" becomes 0xFFFF8000.
  if (digits.size() != 6 && digits.size() != 8) return false;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  *out = digits.size() == 6 ? (0xFF000000u | value) : value;
  return true;
}

bool ParseBool(const std::wstring& text, bool* out) {
  const std::wstring value = Trim(text);
  // The match is exact: "True" and "1" are refused.
  if (value == L"true") {
    *out = true;
    return true;
  }
  if (value == L"false") {
    *out = false;
    return true;
  }
  return false;
}

CDuiString UnknownAttribute(LPCTSTR name) {
  return CDuiString(L"unknown attribute '") + name + L"'";
}

CDuiString BadValue(LPCTSTR name, LPCTSTR value, LPCTSTR expected) {
  return CDuiString(L"bad value '") + value + L"' for attribute '" + name + L"' (expected " +
         expected + L")";
}

}  // namespace kit
