#include "browser/error_page.h"

#include <cef_string.h>

std::string EscapeHtml(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ComposeErrorPage(const std::wstring& failedUrl, const std::wstring& errorText,
                             int errorCode) {
  std::string page = "<html><body bgcolor=\"white\"><h2>Failed to load URL ";
  page += EscapeHtml(CefString(failedUrl).ToString());
  page += " with error ";
  page += EscapeHtml(CefString(errorText).ToString());
  page += " (";
  page += std::to_string(errorCode);
  page += ").</h2></body></html>";
  return page;
}
