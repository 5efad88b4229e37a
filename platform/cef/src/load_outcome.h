// How a finished main-frame load of Qt WebEngine reads in the framework's terms: a page that
// loaded (with its HTTP status; 404 and 500 pages are pages) or a load error with Chromium's
// negative network error code and its name. Pure, any thread.
#pragma once

#include <QString>
#include <QWebEngineLoadingInfo>

namespace cefqt {

struct LoadOutcome {
  bool loaded = false;  // true: OnLoadEnd with http_status; false: OnLoadError
  int http_status = 0;
  int error_code = 0;  // negative
  QString error_name;  // "ERR_NAME_NOT_RESOLVED"
};

// For a status other than LoadStartedStatus.
LoadOutcome ReadLoadOutcome(QWebEngineLoadingInfo::LoadStatus status,
                            QWebEngineLoadingInfo::ErrorDomain domain, int code,
                            const QString& error_string);

// Chromium's name of a network error code ("ERR_CONNECTION_REFUSED" for -102), or empty for a
// code that this table does not list.
QString NetErrorName(int code);

}  // namespace cefqt
