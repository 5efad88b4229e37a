#include "graphics.h"

#include <win32_qt.h>

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

namespace win32::detail {
namespace {

constexpr const char* kGlIntegrationVariable = "QT_XCB_GL_INTEGRATION";

bool& StartedWithoutOpenGl() {
  static bool without = false;
  return without;
}

bool AnyEntryStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace

bool HasGraphicsDevice(const std::string& devices) {
  const std::filesystem::path root(devices);
  return AnyEntryStartingWith(root / "dri", "card") ||
         AnyEntryStartingWith(root / "dri", "renderD") || AnyEntryStartingWith(root, "nvidia");
}

OpenGlOnlyWithGraphicsDevice::OpenGlOnlyWithGraphicsDevice(const std::string& devices) {
  if (qEnvironmentVariableIsSet(kGlIntegrationVariable) || HasGraphicsDevice(devices)) return;
  qputenv(kGlIntegrationVariable, QByteArray("none"));
  set_ = true;
  StartedWithoutOpenGl() = true;
}

OpenGlOnlyWithGraphicsDevice::~OpenGlOnlyWithGraphicsDevice() { Restore(); }

void OpenGlOnlyWithGraphicsDevice::Restore() {
  if (set_) qunsetenv(kGlIntegrationVariable);
  set_ = false;
}

}  // namespace win32::detail

bool win32::QtWithoutOpenGl() { return win32::detail::StartedWithoutOpenGl(); }
