#include "load_outcome.h"

#include "cef_types.h"

namespace cefqt {

namespace {

struct NamedError {
  int code;
  const char* name;
};

// The codes a client is likely to meet; Qt WebEngine gives Chromium's own name for the others.
constexpr NamedError kNames[] = {
    {ERR_FAILED, "ERR_FAILED"},
    {ERR_ABORTED, "ERR_ABORTED"},
    {ERR_INVALID_ARGUMENT, "ERR_INVALID_ARGUMENT"},
    {ERR_FILE_NOT_FOUND, "ERR_FILE_NOT_FOUND"},
    {ERR_TIMED_OUT, "ERR_TIMED_OUT"},
    {ERR_ACCESS_DENIED, "ERR_ACCESS_DENIED"},
    {ERR_BLOCKED_BY_CLIENT, "ERR_BLOCKED_BY_CLIENT"},
    {ERR_BLOCKED_BY_RESPONSE, "ERR_BLOCKED_BY_RESPONSE"},
    {ERR_CONNECTION_CLOSED, "ERR_CONNECTION_CLOSED"},
    {ERR_CONNECTION_RESET, "ERR_CONNECTION_RESET"},
    {ERR_CONNECTION_REFUSED, "ERR_CONNECTION_REFUSED"},
    {ERR_CONNECTION_ABORTED, "ERR_CONNECTION_ABORTED"},
    {ERR_CONNECTION_FAILED, "ERR_CONNECTION_FAILED"},
    {ERR_NAME_NOT_RESOLVED, "ERR_NAME_NOT_RESOLVED"},
    {ERR_INTERNET_DISCONNECTED, "ERR_INTERNET_DISCONNECTED"},
    {ERR_SSL_PROTOCOL_ERROR, "ERR_SSL_PROTOCOL_ERROR"},
    {ERR_ADDRESS_INVALID, "ERR_ADDRESS_INVALID"},
    {ERR_ADDRESS_UNREACHABLE, "ERR_ADDRESS_UNREACHABLE"},
    {ERR_CONNECTION_TIMED_OUT, "ERR_CONNECTION_TIMED_OUT"},
    {ERR_CERT_COMMON_NAME_INVALID, "ERR_CERT_COMMON_NAME_INVALID"},
    {ERR_CERT_DATE_INVALID, "ERR_CERT_DATE_INVALID"},
    {ERR_CERT_AUTHORITY_INVALID, "ERR_CERT_AUTHORITY_INVALID"},
    {ERR_CERT_INVALID, "ERR_CERT_INVALID"},
    {ERR_INVALID_URL, "ERR_INVALID_URL"},
    {ERR_DISALLOWED_URL_SCHEME, "ERR_DISALLOWED_URL_SCHEME"},
    {ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME"},
    {ERR_TOO_MANY_REDIRECTS, "ERR_TOO_MANY_REDIRECTS"},
    {ERR_UNSAFE_REDIRECT, "ERR_UNSAFE_REDIRECT"},
    {ERR_UNSAFE_PORT, "ERR_UNSAFE_PORT"},
    {ERR_INVALID_RESPONSE, "ERR_INVALID_RESPONSE"},
    {ERR_EMPTY_RESPONSE, "ERR_EMPTY_RESPONSE"},
    {ERR_CACHE_MISS, "ERR_CACHE_MISS"},
};

}  // namespace

QString NetErrorName(int code) {
  for (const NamedError& entry : kNames) {
    if (entry.code == code) return QString::fromLatin1(entry.name);
  }
  return QString();
}

LoadOutcome ReadLoadOutcome(QWebEngineLoadingInfo::LoadStatus status,
                            QWebEngineLoadingInfo::ErrorDomain domain, int code,
                            const QString& error_string) {
  LoadOutcome outcome;
  if (status == QWebEngineLoadingInfo::LoadSucceededStatus) {
    outcome.loaded = true;
    // Qt puts the response's status in the HTTP status domain; anything else had no status
    // line (data: and file: pages), which the framework reports as 200 too.
    outcome.http_status =
        domain == QWebEngineLoadingInfo::HttpStatusCodeDomain && code > 0 ? code : 200;
    return outcome;
  }
  if (status == QWebEngineLoadingInfo::LoadStoppedStatus) {
    outcome.error_code = ERR_ABORTED;
    outcome.error_name = NetErrorName(ERR_ABORTED);
    return outcome;
  }
  if (domain == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
    // Qt calls a 4xx/5xx response a failed load; the framework shows it as the page it is.
    outcome.loaded = true;
    outcome.http_status = code;
    return outcome;
  }
  // The other domains carry Chromium's network error code, negative as Chromium has it; a
  // positive one is taken as the same error.
  outcome.error_code = code > 0 ? -code : code;
  if (outcome.error_code == 0) outcome.error_code = ERR_FAILED;
  // Qt's text is Chromium's "net::ERR_..." when the error came from the network stack.
  static const QString kPrefix = QStringLiteral("net::");
  if (error_string.startsWith(kPrefix) && error_string.size() > kPrefix.size()) {
    outcome.error_name = error_string.mid(kPrefix.size());
  } else {
    outcome.error_name = NetErrorName(outcome.error_code);
    if (outcome.error_name.isEmpty()) outcome.error_name = error_string;
    if (outcome.error_name.isEmpty()) outcome.error_name = QStringLiteral("ERR_FAILED");
  }
  return outcome;
}

}  // namespace cefqt
