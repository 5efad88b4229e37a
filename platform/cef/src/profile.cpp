#include "profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QWebEngineProfile>

namespace cefqt {

namespace {

// One profile per folder; the name only has to be stable between runs.
const QString kStorageName = QStringLiteral("Orvenhal");

QString FromCef(const CefString& text) { return QString::fromStdU16String(text.ToString16()); }

// The folder, made if needed and readable by the user alone (a browser profile holds cookies).
bool PrepareFolder(const QString& path, std::vector<std::string>& problems) {
  const QFileInfo info(path);
  if (info.exists() && !info.isDir()) {
    problems.push_back("cache_path " + path.toStdString() + " is not a folder");
    return false;
  }
  if (!info.exists()) {
    if (!QDir().mkpath(path)) {
      problems.push_back("cannot create the cache folder " + path.toStdString());
      return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  if (!QFileInfo(path).isWritable()) {
    problems.push_back("cache folder " + path.toStdString() + " is not writable");
    return false;
  }
  return true;
}

}  // namespace

QWebEngineProfile* MakeProfile(const CefSettings& settings, const std::string& accept_language,
                               std::vector<std::string>& problems) {
  QWebEngineProfile* profile = nullptr;
  const QString cachePath = FromCef(settings.cache_path);
  if (!cachePath.isEmpty()) {
    const QString root = QDir::cleanPath(QDir::current().absoluteFilePath(cachePath));
    if (PrepareFolder(root, problems)) {
      profile = new QWebEngineProfile(kStorageName);
      profile->setPersistentStoragePath(root);
      profile->setCachePath(root + QStringLiteral("/Cache"));
      profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
      profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    } else {
      problems.push_back("the browser keeps nothing on disk in this run");
    }
  }
  if (profile == nullptr) profile = new QWebEngineProfile();  // off the record

  if (!accept_language.empty()) {
    profile->setHttpAcceptLanguage(QString::fromStdString(accept_language));
  }
  const QString userAgent = FromCef(settings.user_agent);
  if (!userAgent.isEmpty()) {
    if (userAgent.contains(QLatin1Char('\r')) || userAgent.contains(QLatin1Char('\n'))) {
      problems.push_back("user_agent holds a line break; the engine's own is kept");
    } else {
      profile->setHttpUserAgent(userAgent);
    }
  }
  return profile;
}

}  // namespace cefqt
