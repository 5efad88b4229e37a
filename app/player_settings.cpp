/*
 * Turns the player's choices into key=value text and back, and loads and replaces the file that
 * holds them. Load reads the file through ParsePlayerSettings and keeps the entries with unknown
 * keys in m_others; Save writes them out again after the known ones through FormatPlayerSettings.
 * Load therefore has to run before Save on the same object, or the unknown entries in the old file
 * are lost.
 */
#include "app/player_settings.h"

#include <windows.h>

#include <cef_string.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* kMutedKey = "muted";
// A settings file is a few lines; anything much larger is not one of ours.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{64} * 1024;

// The carriage return counts as a blank because Load reads in binary mode: a line with a Windows
// ending still carries it after getline.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::wstring Wide(const std::string& utf8) { return CefString(utf8).ToWString(); }

std::filesystem::path FsPath(const std::wstring& path) { return std::filesystem::path(path); }

}  // namespace

// Works on local copies and hands them over only once the last line has been accepted, so a
// failure leaves `settings` and `others` as they were. If "muted" is repeated the last one wins;
// repeated unknown keys are all kept, in order.
bool ParsePlayerSettings(const std::string& text, PlayerSettings& settings,
                         std::vector<std::pair<std::string, std::string>>& others,
                         std::string& error) {
  PlayerSettings read;
  std::vector<std::pair<std::string, std::string>> unknown;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string content = Trim(line);
    // Skipped lines still count in `number`, so the reported line matches a text editor's. They
    // are not stored, so the next Save drops the player's own comments and blank lines.
    if (content.empty() || content[0] == '#') continue;
    const size_t equals = content.find('=');
    const std::string where = "line " + std::to_string(number) + ": ";
    if (equals == std::string::npos) {
      error = where + "'" + content + "' is not of the form key=value";
      return false;
    }
    // The split is at the first equals sign: "a = b=c" gives the key "a" and the value "b=c". An
    // empty value is accepted for an unknown key.
    const std::string key = Trim(content.substr(0, equals));
    const std::string value = Trim(content.substr(equals + 1));
    if (key.empty()) {
      error = where + "a value without a key";
      return false;
    }
    if (key == kMutedKey) {
      if (value == "true") {
        read.muted = true;
      } else if (value == "false") {
        read.muted = false;
      } else {
        error = where + "muted must be true or false, not '" + value + "'";
        return false;
      }
    } else {
      unknown.emplace_back(key, value);
    }
  }
  settings = read;
  others = std::move(unknown);
  return true;
}

std::string FormatPlayerSettings(const PlayerSettings& settings,
                                 const std::vector<std::pair<std::string, std::string>>& others) {
  std::string text = "# Orvenhal keeps the player's own choices here.\n";
  text += std::string(kMutedKey) + "=" + (settings.muted ? "true" : "false") + "\n";
  for (const auto& [key, value] : others) text += key + "=" + value + "\n";
  return text;
}

PlayerSettings PlayerSettingsFile::Load(std::wstring& problem) {
  problem.clear();
  PlayerSettings settings;
  m_others.clear();
  if (m_strPath.empty()) return settings;
  const std::filesystem::path path = FsPath(m_strPath);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return settings;  // first run: the defaults

  std::string error;
  // The size is checked before reading, so an oversized file is never pulled into memory.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = ec.message();
  } else if (size > kMaxFileSize) {
    error = "the file is " + std::to_string(size) + " bytes long, too long for settings";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened shows up here through the stream's fail bit. An empty file
    // passes, parses as no lines and gives the defaults without a problem.
    if (!in.good() && !in.eof()) {
      error = "it cannot be read";
    } else if (ParsePlayerSettings(text.str(), settings, m_others, error)) {
      return settings;
    }
  }

  // Keep the player's file for them to look at, and start again from the defaults.
  settings = PlayerSettings();
  m_others.clear();
  std::filesystem::path aside = path;
  aside += ".bad";
  // Looks for a free name so that earlier set-aside files survive: ".bad", then ".bad2", ".bad3"
  // and so on. The search ends at ".bad99", which the rename replaces if it exists.
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 100; ++n) {
    aside = path;
    aside += ".bad" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, ec);
  problem = m_strPath + L": " + Wide(error) + L"; ";
  // `ec` now holds the outcome of the rename, which decides what the player is told.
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
    // The order matters: nothing is written without a valid handle, and a write that stops short
    // counts as a failure.
    const bool ok =
        out != INVALID_HANDLE_VALUE &&
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    // The handle was opened without sharing, so it has to be closed before the file can be removed
    // or renamed.
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (!ok) {
      // Only a file made by this call is removed; if CreateFileW failed, whatever has the name is
      // not ours.
      if (out != INVALID_HANDLE_VALUE) std::filesystem::remove(temp, ignored);
      problem = m_strPath + L": cannot write " + temp.wstring();
      return false;
    }
  }
  std::error_code ec;
  // A rename over the old file replaces it in one step.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    problem = m_strPath + L": cannot replace it: " + Wide(ec.message());
    return false;
  }
  return true;
}
