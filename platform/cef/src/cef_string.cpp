/*
 * Converts text between UTF-8, wide strings and UTF-16, which is the one form kept, in text_.
 * UTF-8 and wide input is decoded on the way in, with what is malformed turned into U+FFFD, so
 * those conversions cannot fail. UTF-16 input is stored as it comes, lone surrogates included;
 * they are replaced only when ToString, or ToWString with a 32-bit wchar_t, walks the code points.
 */
#include "cef_string.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The surrogate range D800 to DFFF is left out because those values only mean something as halves
// of a UTF-16 pair.
bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void AppendUtf16(std::u16string& out, char32_t c) {
  if (!IsScalarValue(c)) c = kReplacement;
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // Above U+FFFF the 20 bits left after the subtraction are split ten and ten. U+1F600 leaves
    // 0xF600, which gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Decodes UTF-8 as the WHATWG encoding standard does: each maximal ill-formed subsequence
// becomes one U+FFFD, and decoding goes on after it.
std::u16string FromUtf8(const char* text, size_t length) {
  std::u16string out;
  // Enough for any input: no sequence yields more UTF-16 units than it has bytes (four bytes give
  // at most two).
  out.reserve(length);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int needed = 0;
    char32_t c = 0;
    // The allowed range of the next continuation byte; some lead bytes narrow it for the first one
    // only.
    unsigned char lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      needed = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      needed = 2;
      c = lead & 0x0F;
      if (lead == 0xE0) lower = 0xA0;  // no overlong forms
      if (lead == 0xED) upper = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      needed = 3;
      c = lead & 0x07;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;  // nothing beyond U+10FFFF
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    ++i;
    bool complete = true;
    for (int k = 0; k < needed; ++k) {
      // The offending byte is not consumed, so it is decoded afresh as a lead: E2 82 41 gives one
      // U+FFFD and then "A".
      if (i >= length || p[i] < lower || p[i] > upper) {
        complete = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      c = (c << 6) | (p[i] & 0x3F);
      lower = 0x80;
      upper = 0xBF;
      ++i;
    }
    AppendUtf16(out, complete ? c : kReplacement);
  }
  return out;
}

std::u16string FromWide(const wchar_t* text, size_t length) {
  std::u16string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    if constexpr (sizeof(wchar_t) == 2) {
      // Windows' wide text is already UTF-16; keep pairs, replace lone surrogates.
      const char16_t unit = static_cast<char16_t>(text[i]);
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        out.push_back(unit);
        out.push_back(static_cast<char16_t>(text[++i]));
      } else {
        AppendUtf16(out, unit);
      }
    } else {
      // With a 32-bit wchar_t each element is a whole code point; surrogates and values beyond
      // U+10FFFF become U+FFFD.
      AppendUtf16(out, static_cast<char32_t>(static_cast<uint32_t>(text[i])));
    }
  }
  return out;
}

// Calls `sink` with each code point of UTF-16 text; a lone surrogate gives U+FFFD.
template <class Sink>
void ForEachCodePoint(const std::u16string& text, Sink sink) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      sink(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      sink(kReplacement);
    } else {
      sink(unit);
    }
  }
}

}  // namespace

// A null pointer gives an empty string. Text given by pointer alone ends at its first NUL, while
// the std::string overload keeps embedded ones.
CefString::CefString(const char* utf8)
    : text_(utf8 ? FromUtf8(utf8, std::strlen(utf8)) : std::u16string()) {}
CefString::CefString(const std::string& utf8) : text_(FromUtf8(utf8.data(), utf8.size())) {}
CefString::CefString(const wchar_t* wide)
    : text_(wide ? FromWide(wide, std::wcslen(wide)) : std::u16string()) {}
CefString::CefString(const std::wstring& wide) : text_(FromWide(wide.data(), wide.size())) {}
CefString::CefString(const char16_t* utf16) : text_(utf16 ? utf16 : u"") {}
CefString::CefString(const std::u16string& utf16) : text_(utf16) {}
CefString::CefString(const char16_t* utf16, size_t length)
    : text_(utf16 ? std::u16string(utf16, length) : std::u16string()) {}

// True even for malformed bytes, since they are replaced and not refused.
bool CefString::FromString(const std::string& utf8) {
  text_ = FromUtf8(utf8.data(), utf8.size());
  return true;
}

bool CefString::FromWString(const std::wstring& wide) {
  text_ = FromWide(wide.data(), wide.size());
  return true;
}

bool CefString::FromString16(const std::u16string& utf16) {
  text_ = utf16;
  return true;
}

std::string CefString::ToString() const {
  std::string out;
  out.reserve(text_.size());
  ForEachCodePoint(text_, [&out](char32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  });
  return out;
}

// A 16-bit wchar_t takes the stored units unchanged, lone surrogates too; a wider one gets one
// element per code point.
std::wstring CefString::ToWString() const {
  std::wstring out;
  out.reserve(text_.size());
  if constexpr (sizeof(wchar_t) == 2) {
    for (char16_t unit : text_) out.push_back(static_cast<wchar_t>(unit));
  } else {
    ForEachCodePoint(text_, [&out](char32_t c) { out.push_back(static_cast<wchar_t>(c)); });
  }
  return out;
}

std::u16string CefString::ToString16() const { return text_; }
