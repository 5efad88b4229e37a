// What CefInitialize hands to Qt WebEngine besides the profile: the Chromium switches (from the
// command line the application prepared and from the settings) in the form that Qt reads from
// QTWEBENGINE_CHROMIUM_FLAGS, and the Accept-Language list. Pure functions, any thread.
#pragma once

#include <string>
#include <vector>

#include "cef_settings.h"
#include "command_line.h"

namespace cefqt {

struct EngineOptions {
  // "--name", "--name=value" or "--name=\"value with spaces\"", as QTWEBENGINE_CHROMIUM_FLAGS
  // takes them.
  std::vector<std::string> flags;
  std::string accept_language;  // empty: the engine's own
  // WebTransport is among the features switched off: its sessions are stopped at the socket
  // too, since Qt WebEngine 6.8 replaces the switch with a list of its own.
  bool stop_udp_sessions = false;
  std::vector<std::string> problems;  // settings or switches that could not be honoured
};

// The switches of `line`, then those the settings ask for that `line` does not already hold.
// When --disable-blink-features names WebTransport, QUIC is switched off as well
// (--disable-quic), so that HTTP/3 never tries the UDP sessions that are stopped.
EngineOptions DeriveEngineOptions(CommandLine& line, const CefSettings& settings);

// `existing` (the user's own QTWEBENGINE_CHROMIUM_FLAGS) followed by `flags`. Ours come last, so
// that when both name a switch the program's value is the one Chromium keeps.
std::string MergeChromiumFlags(const std::string& existing, const std::vector<std::string>& flags);

// "zh-CN" -> "zh-CN,zh;q=0.9"; "fr" -> "fr"; "" or malformed -> "".
std::string AcceptLanguageForLocale(const std::string& locale);

// A language tag of letters, digits and '-' (or '_', read as '-'), starting with a language of
// two or three letters: "zh-CN", "en", "pt_BR".
bool IsLanguageTag(const std::string& tag);

}  // namespace cefqt
