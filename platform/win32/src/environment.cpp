// Variables such as the engine's switches (QTWEBENGINE_CHROMIUM_FLAGS) or Mesa's tuning are read
// from this process's environment, so they have to be in it; a browser or a program that
// ShellExecuteW starts would inherit them, and a Qt WebEngine browser would then start with this
// program's switches. Each one set here keeps the user's value to hand on instead.
#include "environment.h"

#include <win32_qt.h>

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {

struct Saved {
  std::mutex lock;
  std::map<std::string, std::optional<QByteArray>> userValues;  // none: the user had not set it
};

Saved& SavedValues() {
  static Saved saved;
  return saved;
}

}  // namespace

void win32::SetForThisProcessOnly(const char* name, const std::string& value) {
  Saved& saved = SavedValues();
  const std::lock_guard<std::mutex> hold(saved.lock);
  // The first call keeps the user's value; later ones only change this process's.
  if (saved.userValues.count(name) == 0) {
    saved.userValues[name] =
        qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
  }
  qputenv(name, QByteArray::fromStdString(value));
}

QProcessEnvironment win32::detail::EnvironmentForStartedPrograms() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  Saved& saved = SavedValues();
  const std::lock_guard<std::mutex> hold(saved.lock);
  for (const auto& [name, userValue] : saved.userValues) {
    const QString key = QString::fromStdString(name);
    if (userValue.has_value()) {
      environment.insert(key, QString::fromLocal8Bit(*userValue));
    } else {
      environment.remove(key);
    }
  }
  return environment;
}
