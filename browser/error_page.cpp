/*
 * Builds the HTML shown for a failed load, with its own wording for certificate errors.
 * ComposeErrorPage picks the page by the error code and escapes the address and error text first;
 * ComposeCertificateErrorPage inserts its strings as they are, so it must be given escaped ones.
 */
#include "browser/error_page.h"

#include <cef_string.h>

std::string EscapeHtml(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Going byte by byte is sound for UTF-8, since these four characters never occur inside a
  // multi-byte sequence. One pass over the input also keeps the "&" of a reference just written
  // from being escaped again.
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

namespace {

// Chromium's certificate errors lie between these codes.
constexpr int kFirstCertificateError = -299;
constexpr int kLastCertificateError = -200;

// What is wrong with a certificate, in the player's words.
const char* CertificateFault(int errorCode) {
  switch (errorCode) {
    case -200:
      return "it was made out for another site (证书不属于该网站)";
    case -201:
      return "it has expired or is not valid yet (证书已过期或尚未生效)";
    case -202:
      return "no authority this computer trusts vouches for it (证书不受信任)";
    case -206:
      return "it has been revoked (证书已被吊销)";
    default:
      return "it failed the browser's checks (证书无效)";
  }
}

// A site whose certificate fails is never shown: the page says which address and what is wrong.
std::string ComposeCertificateErrorPage(const std::string& url, const std::string& errorName,
                                        int errorCode) {
  // The charset is declared ahead of the title because the page's Chinese text is UTF-8 and could
  // be misread under another encoding.
  std::string page = "<html><head><meta charset=\"utf-8\"><title>证书错误 Certificate error · ";
  page += url;
  page +=
      "</title></head><body bgcolor=\"white\"><h2>证书错误 · The site's certificate is not "
      "valid</h2><p>Orvenhal did not open ";
  page += url;
  page += ": its certificate is not valid, because ";
  page += CertificateFault(errorCode);
  page += ". Someone may be posing as the site.</p><p>";
  page += errorName + " (" + std::to_string(errorCode) + ")</p></body></html>";
  return page;
}

}  // namespace

std::string ComposeErrorPage(const std::wstring& failedUrl, const std::wstring& errorText,
                             int errorCode) {
  // The codes are negative, so the first bound is the lower number: -201 lies within the range,
  // while -105 gets the plain page.
  if (errorCode >= kFirstCertificateError && errorCode <= kLastCertificateError) {
    return ComposeCertificateErrorPage(EscapeHtml(CefString(failedUrl).ToString()),
                                       EscapeHtml(CefString(errorText).ToString()), errorCode);
  }
  std::string page = "<html><body bgcolor=\"white\"><h2>Failed to load URL ";
  page += EscapeHtml(CefString(failedUrl).ToString());
  page += " with error ";
  page += EscapeHtml(CefString(errorText).ToString());
  page += " (";
  page += std::to_string(errorCode);
  page += ").</h2></body></html>";
  return page;
}
