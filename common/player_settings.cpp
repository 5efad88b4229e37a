/*
 * Loads, parses, formats and saves the player's choices as key=value lines. Load reads the file
 * and gives its text to ParsePlayerSettings, which starts from the defaults and overrides what the
 * lines set. Damage falls in two grades: a line that is not key=value rejects the whole file,
 * while a bad value costs only that one setting. Keys unknown here are kept in m_others, which
 * Load refills and Save writes back, so Load comes before Save. Save goes through a temporary file
 * and a rename.
 */
#include "common/player_settings.h"

#include <windows.h>

#include <cef_string.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* kMutedKey = "muted";
constexpr const char* kQuietKey = "quiet_in_background";
constexpr const char* kWindowKey = "window";
constexpr const char* kFullScreenKey = "full_screen";
constexpr const char* kZoomKey = "zoom";
constexpr double kMaxZoomLevel = 8.0;  // 1.2^8: about 430 % (and 23 % the other way)
// Smaller than this, a kept window is not one the player left: it would show nothing.
constexpr int kMinWindowSide = 100;
// A settings file is a few lines; anything much larger is not one of ours.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{64} * 1024;

// The carriage return counts as a blank because the file is read in binary mode, so lines ending
// in CR LF still carry it.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::wstring Wide(const std::string& utf8) { return CefString(utf8).ToWString(); }

std::filesystem::path FsPath(const std::wstring& path) { return std::filesystem::path(path); }

// Only these two lower-case words count. On failure the flag is not touched, so it keeps the value
// it had.
bool ParseFlag(const std::string& value, bool& flag) {
  if (value != "true" && value != "false") return false;
  flag = value == "true";
  return true;
}

// Two actions on one key would leave one of them unreachable: a later key that repeats an earlier
// one goes back to its default, or, when that is taken too, every key does.
void KeepKeysApart(PlayerSettings& read, std::vector<std::string>& badValues) {
  const PlayerSettings defaults;
  // Earlier and later mean the order of kPlayerKeys, not the order of lines in the file.
  for (size_t i = 0; i < std::size(kPlayerKeys); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (read.*kPlayerKeys[i].key != read.*kPlayerKeys[j].key) continue;
      badValues.push_back(std::string(kPlayerKeys[i].fileKey) + " " +
                          HotKeyText(read.*kPlayerKeys[i].key) + " is " + kPlayerKeys[j].fileKey +
                          " already");
      read.*kPlayerKeys[i].key = defaults.*kPlayerKeys[i].key;
    }
  }
  // A default put back above may be held by another key. If the first key is set to the second
  // key's default and the second repeats it, the reset changes nothing and the two still clash,
  // which this second pass finds.
  for (size_t i = 0; i < std::size(kPlayerKeys); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (read.*kPlayerKeys[i].key == read.*kPlayerKeys[j].key) {
        for (const PlayerKeyRef& ref : kPlayerKeys) read.*ref.key = defaults.*ref.key;
        return;
      }
    }
  }
}

// "x,y,width,height" in screen coordinates.
bool ParseWindowRect(const std::string& value, RECT& rect) {
  long v[4] = {};
  char tail = 0;
  // The extra %c catches trailing text: "10,20,800,600" yields 4 and is accepted, "10,20,800,600x"
  // yields 5 and is not.
  if (std::sscanf(value.c_str(), "%ld,%ld,%ld,%ld%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) {
    return false;
  }
  // The bound also keeps the sums below small: position plus size is at most 200000, well inside a
  // LONG.
  constexpr long kFar = 100000;  // beyond any desktop
  for (long n : v) {
    if (n < -kFar || n > kFar) return false;
  }
  if (v[2] < kMinWindowSide || v[3] < kMinWindowSide) return false;
  // The file holds width and height, RECT holds edges: 10,20,800,600 becomes left 10, top 20,
  // right 810, bottom 620.
  rect = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
              static_cast<LONG>(v[1] + v[3])};
  return true;
}

bool ParseZoom(const std::string& value, PlayerSettings& read) {
  if (value == "fit") {
    read.zoom = PlayerSettings::Zoom::kFit;
    return true;
  }
  double level = 0.0;
  char tail = 0;
  // The comparisons are negated so that NaN, which sscanf can read and which fails every ordered
  // comparison, is refused as well.
  if (std::sscanf(value.c_str(), "%lf%c", &level, &tail) != 1 || !(level >= -kMaxZoomLevel) ||
      !(level <= kMaxZoomLevel)) {
    return false;
  }
  read.zoom = PlayerSettings::Zoom::kLevel;
  read.zoomLevel = level;
  return true;
}

std::filesystem::path FreeAsidePath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path aside = path;
  aside += ".bad";
  // Tries .bad, .bad2 and so on up to .bad99, so that files kept earlier are not overwritten while
  // a free name is left.
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 100; ++n) {
    aside = path;
    aside += ".bad" + std::to_string(n);
  }
  return aside;
}

}  // namespace

bool ParsePlayerSettings(const std::string& text, PlayerSettings& settings,
                         std::vector<std::pair<std::string, std::string>>& others,
                         std::string& error, std::vector<std::string>& badValues) {
  // Results are gathered in locals and handed over only at the end, so a false return leaves
  // settings, others and badValues as they were.
  PlayerSettings read;
  std::vector<std::pair<std::string, std::string>> unknown;
  std::vector<std::string> bad;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string content = Trim(line);
    if (content.empty() || content[0] == '#') continue;
    // Only the first equals sign splits, so "a=b=c" is key "a" with value "b=c".
    const size_t equals = content.find('=');
    const std::string where = "line " + std::to_string(number) + ": ";
    if (equals == std::string::npos) {
      error = where + "'" + content + "' is not of the form key=value";
      return false;
    }
    const std::string key = Trim(content.substr(0, equals));
    const std::string value = Trim(content.substr(equals + 1));
    if (key.empty()) {
      error = where + "a value without a key";
      return false;
    }
    const PlayerKeyRef* playerKey = nullptr;
    for (const PlayerKeyRef& ref : kPlayerKeys) {
      if (key == ref.fileKey) playerKey = &ref;
    }
    if (key == kZoomKey) {
      if (!ParseZoom(value, read)) {
        bad.push_back(where + key + " must be fit or a zoom level from -8 to 8, not '" + value +
                      "'");
      }
    } else if (key == kWindowKey) {
      // A bad rectangle clears the flag, even when an earlier window line was good.
      read.hasWindowRect = ParseWindowRect(value, read.windowRect);
      if (!read.hasWindowRect) {
        bad.push_back(where + key + " must be x,y,width,height (" + std::to_string(kMinWindowSide) +
                      " or more), not '" + value + "'");
      }
    } else if (key == kMutedKey || key == kQuietKey || key == kFullScreenKey) {
      bool& flag = key == kMutedKey   ? read.muted
                   : key == kQuietKey ? read.quietInBackground
                                      : read.fullScreen;
      if (!ParseFlag(value, flag)) {
        bad.push_back(where + key + " must be true or false, not '" + value + "'");
      }
    } else if (playerKey != nullptr) {
      std::string why;
      // ParseHotKey writes the key only on success, so a bad value leaves the default or an
      // earlier line's key.
      if (!ParseHotKey(value, read.*playerKey->key, why)) {
        bad.push_back(where + key + ": " + why);
      }
    } else {
      // Kept in file order, repeats included.
      unknown.emplace_back(key, value);
    }
  }
  // Runs after the last line, since a clash can only be judged when each key has its final value.
  KeepKeysApart(read, bad);
  settings = read;
  others = std::move(unknown);
  badValues = std::move(bad);
  return true;
}

std::string FormatPlayerSettings(const PlayerSettings& settings,
                                 const std::vector<std::pair<std::string, std::string>>& others) {
  std::string text = "# Orvenhal keeps the player's own choices here.\n";
  text += std::string(kMutedKey) + "=" + (settings.muted ? "true" : "false") + "\n";
  text += std::string(kQuietKey) + "=" + (settings.quietInBackground ? "true" : "false") + "\n";
  for (const PlayerKeyRef& ref : kPlayerKeys) {
    text += std::string(ref.fileKey) + "=" + HotKeyText(settings.*ref.key) + "\n";
  }
  if (settings.hasWindowRect) {
    // Edges go back to width and height, the form ParseWindowRect reads.
    const RECT& r = settings.windowRect;
    text += std::string(kWindowKey) + "=" + std::to_string(r.left) + "," + std::to_string(r.top) +
            "," + std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + "\n";
  }
  text += std::string(kFullScreenKey) + "=" + (settings.fullScreen ? "true" : "false") + "\n";
  // Any other zoom state writes no line, so the next load leaves the default.
  if (settings.zoom == PlayerSettings::Zoom::kFit) {
    text += std::string(kZoomKey) + "=fit\n";
  } else if (settings.zoom == PlayerSettings::Zoom::kLevel) {
    char level[32] = {};
    // Three significant digits are kept: 1.2345 is written as 1.23.
    std::snprintf(level, sizeof(level), "%.3g", settings.zoomLevel);
    text += std::string(kZoomKey) + "=" + level + "\n";
  }
  for (const auto& [key, value] : others) text += key + "=" + value + "\n";
  return text;
}

PlayerSettings PlayerSettingsFile::Load(std::wstring& problem) {
  problem.clear();
  PlayerSettings settings;
  // Cleared before the early returns, so that a missing file does not leave keys of an earlier
  // load to be saved.
  m_others.clear();
  if (m_strPath.empty()) return settings;
  const std::filesystem::path path = FsPath(m_strPath);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return settings;  // first run: the defaults

  std::string error;
  std::vector<std::string> badValues;
  // The size is checked first to keep a huge file from being read into memory.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = ec.message();
  } else if (size > kMaxFileSize) {
    error = "the file is " + std::to_string(size) + " bytes long, too long for settings";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
      error = "it cannot be read";
    } else if (ParsePlayerSettings(text.str(), settings, m_others, error, badValues)) {
      if (badValues.empty()) return settings;
      // The rest is good: read on, and keep the player's text before a save replaces it.
      const std::filesystem::path aside = FreeAsidePath(path);
      // A copy, not a move: the original stays in use with its good values.
      std::filesystem::copy_file(path, aside, ec);
      std::string said;
      for (const std::string& value : badValues) said += (said.empty() ? "" : "; ") + value;
      problem = m_strPath + L": " + Wide(said) + L"; ";
      problem += ec ? L"the file could not be copied aside" : L"it was kept as " + aside.wstring();
      problem += L" and the defaults are used for those";
      return settings;
    }
  }

  // Keep the player's file for them to look at, and start again from the defaults.
  settings = PlayerSettings();
  m_others.clear();
  const std::filesystem::path aside = FreeAsidePath(path);
  // Moving the file away frees its name, so the next save does not replace the player's text. If
  // the move fails, only the message differs; the defaults are returned either way.
  std::filesystem::rename(path, aside, ec);
  problem = m_strPath + L": " + Wide(error) + L"; ";
  problem += ec ? L"the file is left as it is" : L"it was kept as " + aside.wstring();
  problem += L" and the defaults are used";
  return settings;
}

bool PlayerSettingsFile::Save(const PlayerSettings& settings, std::wstring& problem) {
  problem.clear();
  if (m_strPath.empty()) {
    problem = L"there is no data folder to keep settings in";
    return false;
  }
  const std::filesystem::path path = FsPath(m_strPath);
  std::filesystem::path temp = path;
  temp += ".new";
  {
    // Made afresh, never opened through whatever stands at the name: a left-over file or a
    // link someone planted there goes (the link itself, not what it points to), and a new one
    // that appears in between makes the save fail instead of being written through.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    const HANDLE out = CreateFileW(temp.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::string text = FormatPlayerSettings(settings, m_others);
    DWORD written = 0;
    const bool ok =
        out != INVALID_HANDLE_VALUE &&
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    // The file was opened with no sharing, so the handle must be closed before the file can be
    // removed or renamed.
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (!ok) {
      // Without a handle, whatever stands at the name was not made here, so it is left alone.
      if (out != INVALID_HANDLE_VALUE) std::filesystem::remove(temp, ignored);
      problem = m_strPath + L": cannot write " + temp.wstring();
      return false;
    }
  }
  std::error_code ec;
  // A rename over the old file replaces it in one step.
  std::filesystem::rename(temp, path, ec);
  // The old settings file has not been replaced at this point; only the temporary one is cleaned
  // up.
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    problem = m_strPath + L": cannot replace it: " + Wide(ec.message());
    return false;
  }
  return true;
}
