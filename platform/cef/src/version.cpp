#include "cef_version.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>

std::string CefEngineVersionText() {
  // The versions of the library loaded, not of the headers built against: a distribution's
  // update of Qt WebEngine changes them without a rebuild of the program.
  const std::string chromium = qWebEngineChromiumVersion();
  const std::string patches = qWebEngineChromiumSecurityPatchVersion();
  std::string text = std::string("Qt WebEngine ") + qWebEngineVersion() + " (Chromium " + chromium;
  if (!patches.empty() && patches != chromium) {
    text += ", security patches of Chromium " + patches;
  }
  return text + ")";
}
