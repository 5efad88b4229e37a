#include "profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QWebEngineProfile>

#include "request_interceptor.h"

namespace cefqt {

namespace {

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
  }
  // Made or found, the folder is the user's alone: a profile others can read gives away its
  // cookies (logins).
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  if ((QFile::permissions(path) & others) != 0 &&
      !QFile::setPermissions(path, QFile::permissions(path) & ~others)) {
    problems.push_back("cannot make the cache folder " + path.toStdString() +
                       " readable by its owner alone");
    return false;
  }
  if ((QFile::permissions(path) & ownerOnly) != ownerOnly) {
    problems.push_back("cache folder " + path.toStdString() + " is not usable by its owner");
    return false;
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
      // One profile per folder; its name only has to be stable between runs: the folder's own.
      profile = new QWebEngineProfile(QFileInfo(root).fileName());
      profile->setPersistentStoragePath(root);
      profile->setCachePath(root + QStringLiteral("/Cache"));
      profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
      // Session cookies end with the session unless the settings ask to keep them; cookies
      // with an expiry are kept until it.
      profile->setPersistentCookiesPolicy(settings.persist_session_cookies
                                              ? QWebEngineProfile::ForcePersistentCookies
                                              : QWebEngineProfile::AllowPersistentCookies);
    } else {
      problems.push_back("the browser keeps nothing on disk in this run");
    }
  }
  if (profile == nullptr) profile = new QWebEngineProfile();  // off the record
  // Owned by the profile, which outlives every page and so every request.
  profile->setUrlRequestInterceptor(new RequestInterceptor(profile));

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
