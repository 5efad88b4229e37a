/*
 * Wraps a std::wstring in a string class that also accepts plain wide pointers. Pointer arguments
 * are copied, and null counts as empty text throughout. Pointers handed out by GetData and the
 * LPCTSTR conversion belong to the string and last only until it is changed or destroyed.
 */
#include "kit/dui_string.h"

#include <cwctype>

namespace {

// Building a std::wstring from a null pointer is undefined, so null is caught here for
// construction, assignment and appending.
std::wstring FromPointer(LPCTSTR text) { return text ? std::wstring(text) : std::wstring(); }

}  // namespace

CDuiString::CDuiString() = default;
CDuiString::CDuiString(LPCTSTR text) : m_str(FromPointer(text)) {}
CDuiString::CDuiString(const CDuiString& other) = default;
CDuiString::CDuiString(const std::wstring& text) : m_str(text) {}
CDuiString::~CDuiString() = default;

LPCTSTR CDuiString::GetData() const { return m_str.c_str(); }
CDuiString::operator LPCTSTR() const { return m_str.c_str(); }
const std::wstring& CDuiString::ToStdWString() const { return m_str; }
int CDuiString::GetLength() const { return static_cast<int>(m_str.size()); }
bool CDuiString::IsEmpty() const { return m_str.empty(); }
void CDuiString::Empty() { m_str.clear(); }

// An index outside the text, including one equal to the length, gives the null character instead
// of reading past the end.
TCHAR CDuiString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return L'\0';
  return m_str[static_cast<size_t>(index)];
}

CDuiString& CDuiString::operator=(const CDuiString& other) = default;

CDuiString& CDuiString::operator=(LPCTSTR text) {
  m_str = FromPointer(text);
  return *this;
}

// Compares only up to the first null character, whereas the CDuiString overload compares the full
// stored length.
bool CDuiString::operator==(LPCTSTR text) const { return Compare(text) == 0; }
bool CDuiString::operator!=(LPCTSTR text) const { return Compare(text) != 0; }
bool CDuiString::operator==(const CDuiString& other) const { return m_str == other.m_str; }
bool CDuiString::operator!=(const CDuiString& other) const { return m_str != other.m_str; }
bool CDuiString::operator<(const CDuiString& other) const { return m_str < other.m_str; }

CDuiString CDuiString::operator+(LPCTSTR text) const {
  return CDuiString(m_str + FromPointer(text));
}

CDuiString CDuiString::operator+(const CDuiString& other) const {
  return CDuiString(m_str + other.m_str);
}

CDuiString& CDuiString::operator+=(LPCTSTR text) {
  m_str += FromPointer(text);
  return *this;
}

CDuiString& CDuiString::operator+=(const CDuiString& other) {
  m_str += other.m_str;
  return *this;
}

CDuiString& CDuiString::operator+=(TCHAR ch) {
  m_str += ch;
  return *this;
}

int CDuiString::Compare(LPCTSTR text) const {
  return std::wcscmp(m_str.c_str(), text ? text : L"");
}

int CDuiString::CompareNoCase(LPCTSTR text) const {
  const wchar_t* a = m_str.c_str();
  const wchar_t* b = text ? text : L"";
  for (;; ++a, ++b) {
    const wint_t ca = std::towlower(static_cast<wint_t>(*a));
    const wint_t cb = std::towlower(static_cast<wint_t>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both strings ended together. If one ends first, its 0 sorts lower above: "ab" against "ABC"
    // gives -1.
    if (ca == 0) return 0;
  }
}

CDuiString operator+(LPCTSTR left, const CDuiString& right) { return CDuiString(left) + right; }
