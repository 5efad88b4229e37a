/*
 * Passes addresses to the Windows shell and picks the publisher page that belongs to a link
 * button's name.
 */
#include "common/external_url.h"

#include <windows.h>

#include <cwchar>

#include "common/addresses.h"

void OpenExternalUrl(const wchar_t* url) {
  ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOW);
}

// Names match exactly, case included, and null is not allowed; true says the name was known, not
// that the page opened.
bool OpenPublisherLink(const wchar_t* controlName) {
  if (std::wcscmp(controlName, L"officialbtn") == 0) {
    OpenExternalUrl(PublisherSiteUrl().c_str());
  } else if (std::wcscmp(controlName, L"rechargebtn") == 0) {
    OpenExternalUrl(RechargePageUrl().c_str());
  } else if (std::wcscmp(controlName, L"forumbtn") == 0 ||
             std::wcscmp(controlName, L"servicebtn") == 0) {
    OpenExternalUrl(PublisherSiteUrl().c_str());
  } else {
    return false;
  }
  return true;
}
