// Conversions between the layer's wide text (UTF-32 wchar_t here) and Qt's strings.
#include "text.h"

#include <win32_qt.h>

#include <algorithm>
#include <string>

namespace win32 {

std::wstring ToWide(const QString& text) { return text.toStdWString(); }

QString FromWide(LPCWSTR text) {
  if (text == nullptr) return QString();
  return QString::fromWCharArray(text, static_cast<qsizetype>(std::wcslen(text)));
}

namespace detail {

QString FromWideBounded(const WCHAR* text, size_t maxChars) {
  if (text == nullptr) return QString();
  // The limit is tested before the character is read, so a fixed array filled to its end without a
  // NUL is not read past maxChars.
  size_t n = 0;
  while (n < maxChars && text[n] != L'\0') ++n;
  return QString::fromWCharArray(text, static_cast<qsizetype>(n));
}

int CopyToBuffer(const QString& text, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::wstring wide = text.toStdWString();
  // One place is kept for the NUL: with a size of 5, "window" is cut to "wind" and 4 is returned.
  size_t n = std::min(wide.size(), static_cast<size_t>(size - 1));
  std::copy_n(wide.data(), n, buffer);
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

}  // namespace detail
}  // namespace win32
