// The process's one Qt WebEngine profile, made from the settings by CefInitialize: a disk
// profile rooted in cache_path (cookies, local storage and the HTTP cache survive a restart) or,
// when cache_path is empty or cannot be used, an off-the-record one that keeps nothing.
// Main thread. The caller owns the profile and must delete it only after every page using it.
#pragma once

#include <string>
#include <vector>

#include "cef_settings.h"

class QWebEngineProfile;

namespace cefqt {

QWebEngineProfile* MakeProfile(const CefSettings& settings, const std::string& accept_language,
                               std::vector<std::string>& problems);

}  // namespace cefqt
