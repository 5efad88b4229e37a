// CefString: the text type of the browser interface. It keeps UTF-16 (as the framework does) and
// converts from and to UTF-8 (std::string, const char*) and wide text (std::wstring; wchar_t is
// 32 bits here, so wide text is UTF-32 and is converted code point by code point, with surrogate
// pairs on the UTF-16 side). Ill-formed input (broken UTF-8, lone surrogates, values beyond
// U+10FFFF) becomes U+FFFD, so no conversion ever fails or drops the rest of the text.
//
// A value type: safe to use on any thread, one object at a time.
#pragma once

#include <cstddef>
#include <string>

class CefString {
 public:
  CefString() = default;
  CefString(const char* utf8);
  CefString(const std::string& utf8);
  CefString(const wchar_t* wide);
  CefString(const std::wstring& wide);
  CefString(const char16_t* utf16);
  CefString(const std::u16string& utf16);
  CefString(const char16_t* utf16, size_t length);

  // Replace the contents; the framework's spelling of assignment from another encoding.
  bool FromString(const std::string& utf8);
  bool FromWString(const std::wstring& wide);
  bool FromString16(const std::u16string& utf16);

  std::string ToString() const;       // UTF-8
  std::wstring ToWString() const;     // wide (UTF-32 here)
  std::u16string ToString16() const;  // UTF-16, as stored

  operator std::string() const { return ToString(); }
  operator std::wstring() const { return ToWString(); }

  // UTF-16 code units, null-terminated; null when the string is empty, as the framework's
  // "null string" is.
  const char16_t* c_str() const { return text_.empty() ? nullptr : text_.c_str(); }
  size_t length() const { return text_.length(); }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

  friend bool operator==(const CefString& a, const CefString& b) { return a.text_ == b.text_; }
  friend bool operator!=(const CefString& a, const CefString& b) { return a.text_ != b.text_; }
  friend bool operator<(const CefString& a, const CefString& b) { return a.text_ < b.text_; }

 private:
  std::u16string text_;
};

// The framework's names for the same type in its C-level and list forms.
typedef CefString CefStringUTF16;
