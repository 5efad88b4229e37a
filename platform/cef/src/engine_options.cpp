/*
 * Turns the application's settings and command line into flag strings and an Accept-Language text.
 * DeriveEngineOptions first adds the settings to `line` itself as switches, then reads the whole
 * line back and converts each switch to a flag, so the caller's line is changed. It must still be
 * writable, since a read-only line refuses the additions and they would be absent from the flags.
 * A setting that cannot be honoured becomes a text in `problems` and the rest carries on.
 * MergeChromiumFlags joins such flags to text that already exists.
 */
#include "engine_options.h"

#include <cctype>

namespace cefqt {

namespace {

bool HasWhiteSpace(const std::string& text) {
  // Read as unsigned char because std::isspace is undefined for negative values, which bytes of
  // UTF-8 text can be.
  for (unsigned char c : text) {
    if (std::isspace(c)) return true;
  }
  return false;
}

std::string Normalized(std::string tag) {
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  return tag;
}

// True when the comma-separated `list` holds `name` exactly.
bool ListHolds(const std::string& list, const std::string& name) {
  size_t start = 0;
  // `<=` lets the empty piece after a trailing comma be compared too. With "a,b" the pieces start
  // at 0 and 2; start then becomes 4, past the size of 3, and the loop ends.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsLanguageTag(const std::string& tag) {
  const std::string t = Normalized(tag);
  size_t letters = 0;
  while (letters < t.size() && std::isalpha(static_cast<unsigned char>(t[letters]))) ++letters;
  if (letters < 2 || letters > 3) return false;
  size_t part = 0;  // length of the current subtag after a '-'
  for (size_t i = letters; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == '-') {
      // Refuses a tag that ends in '-' ("en-") and an empty subtag ("en--US", where the second '-'
      // finds part still 0).
      if (i == t.size() - 1 || (i > letters && part == 0)) return false;
      part = 0;
    } else if (std::isalnum(c) && part < 8) {
      ++part;
    } else {
      return false;
    }
  }
  return true;
}

// Only the first subtag is offered as the fallback: "pt_BR" gives "pt-BR,pt;q=0.9", and
// "zh-Hant-TW" gives "zh-Hant-TW,zh;q=0.9".
std::string AcceptLanguageForLocale(const std::string& locale) {
  if (!IsLanguageTag(locale)) return std::string();
  const std::string tag = Normalized(locale);
  const size_t dash = tag.find('-');
  if (dash == std::string::npos) return tag;
  // The region first, then the bare language, as browsers offer it.
  return tag + "," + tag.substr(0, dash) + ";q=0.9";
}

EngineOptions DeriveEngineOptions(CommandLine& line, const CefSettings& settings) {
  EngineOptions options;
  auto problem = [&options](std::string text) { options.problems.push_back(std::move(text)); };

  // Settings become switches unless the command line already decided them, as the framework
  // lets a switch on the command line win over the settings structure.
  auto fromSetting = [&line](const char* name, const std::string& value = std::string()) {
    // Chromium keeps the last value of a repeated switch, so appending here without this check
    // would override the command line.
    if (line.HasSwitch(CefString(name))) return;
    if (value.empty()) {
      line.AppendSwitch(CefString(name));
    } else {
      line.AppendSwitchWithValue(CefString(name), CefString(value));
    }
  };
  if (settings.single_process) fromSetting("single-process");
  if (settings.no_sandbox) fromSetting("no-sandbox");
  if (settings.ignore_certificate_errors) fromSetting("ignore-certificate-errors");
  if (!settings.javascript_flags.empty()) {
    fromSetting("js-flags", settings.javascript_flags.ToString());
  }
  // Zero means no port was asked for and passes silently; other values outside the range, negative
  // ones included, are reported.
  if (settings.remote_debugging_port != 0) {
    if (settings.remote_debugging_port >= 1024 && settings.remote_debugging_port <= 65535) {
      fromSetting("remote-debugging-port", std::to_string(settings.remote_debugging_port));
    } else {
      problem("remote_debugging_port " + std::to_string(settings.remote_debugging_port) +
              " is outside 1024..65535; remote debugging stays off");
    }
  }
  if (ListHolds(line.GetSwitchValue(CefString("disable-blink-features")).ToString(),
                "WebTransport")) {
    options.stop_udp_sessions = true;
    if (!line.HasSwitch(CefString("disable-quic"))) line.AppendSwitch(CefString("disable-quic"));
  }
  const std::string locale = settings.locale.ToString();
  if (!locale.empty()) {
    if (IsLanguageTag(locale)) {
      fromSetting("lang", Normalized(locale));
      options.accept_language = AcceptLanguageForLocale(locale);
    } else {
      problem("locale \"" + locale + "\" is not a language tag such as \"zh-CN\"; ignored");
    }
  }
  // Comes after the locale so that an explicit list replaces the one derived from it. A list with
  // a line break, which would end an HTTP header early, leaves the derived one in place.
  const std::string languages = settings.accept_language_list.ToString();
  if (!languages.empty()) {
    if (languages.find_first_of("\r\n") == std::string::npos) {
      options.accept_language = languages;
    } else {
      problem("accept_language_list holds a line break; ignored");
    }
  }
  if (settings.windowless_rendering_enabled) {
    problem("windowless_rendering_enabled: off-screen rendering is not offered; ignored");
  }

  // Must follow every change to `line` above, or switches added from the settings would not reach
  // the flags.
  for (const std::string& flag : line.SwitchesAsFlags()) {
    // Qt reads its own arguments after this marker; it is not a switch for Chromium.
    if (flag == "--webEngineArgs") continue;
    // Qt splits QTWEBENGINE_CHROMIUM_FLAGS at white space outside double quotes, and drops the
    // quotes: a value with spaces travels quoted, one with both spaces and quotes cannot.
    if (!HasWhiteSpace(flag)) {
      options.flags.push_back(flag);
      continue;
    }
    // The first '=' ends the name; later ones belong to the value. --user-agent=My App becomes
    // --user-agent="My App", with only the value quoted.
    const size_t equals = flag.find('=');
    if (equals == std::string::npos || HasWhiteSpace(flag.substr(0, equals)) ||
        flag.find('"') != std::string::npos) {
      problem("switch " + flag +
              " cannot be handed to Qt WebEngine (white space together with "
              "quotes, or in its name); ignored");
      continue;
    }
    options.flags.push_back(flag.substr(0, equals + 1) + '"' + flag.substr(equals + 1) + '"');
  }
  return options;
}

std::string MergeChromiumFlags(const std::string& existing, const std::vector<std::string>& flags) {
  std::string merged;
  size_t begin = existing.find_first_not_of(" \t");
  size_t end = existing.find_last_not_of(" \t");
  // `begin` is npos when `existing` is empty or blank; `merged` then stays empty and the first
  // flag gets no leading space. Flags are joined as they are, so values with spaces must arrive
  // already quoted.
  if (begin != std::string::npos) merged = existing.substr(begin, end - begin + 1);
  for (const std::string& flag : flags) {
    if (!merged.empty()) merged += ' ';
    merged += flag;
  }
  return merged;
}

}  // namespace cefqt
