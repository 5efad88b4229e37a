// Wide text of the window kit.
#pragma once

#include <windows.h>

#include <string>

typedef LPCWSTR LPCTSTR;
typedef WCHAR TCHAR;

// CDuiString: a wide string with the comparisons and concatenations that window code uses on
// control names and texts. A value type; any thread may use its own instances. A null LPCTSTR
// counts as the empty string everywhere.
class CDuiString {
 public:
  CDuiString();
  CDuiString(LPCTSTR text);
  CDuiString(const CDuiString& other);
  CDuiString(const std::wstring& text);
  ~CDuiString();

  LPCTSTR GetData() const;
  operator LPCTSTR() const;
  const std::wstring& ToStdWString() const;
  int GetLength() const;
  bool IsEmpty() const;
  void Empty();
  TCHAR GetAt(int index) const;

  CDuiString& operator=(const CDuiString& other);
  CDuiString& operator=(LPCTSTR text);
  bool operator==(LPCTSTR text) const;
  bool operator!=(LPCTSTR text) const;
  bool operator==(const CDuiString& other) const;
  bool operator!=(const CDuiString& other) const;
  bool operator<(const CDuiString& other) const;
  CDuiString operator+(LPCTSTR text) const;
  CDuiString operator+(const CDuiString& other) const;
  CDuiString& operator+=(LPCTSTR text);
  CDuiString& operator+=(const CDuiString& other);
  CDuiString& operator+=(TCHAR ch);

  // <0, 0 or >0 as wcscmp.
  int Compare(LPCTSTR text) const;
  int CompareNoCase(LPCTSTR text) const;

 private:
  std::wstring m_str;
};

CDuiString operator+(LPCTSTR left, const CDuiString& right);
