// The player's own choices that the program keeps between runs (today: whether the game is
// muted), in a small text file of "key=value" lines in the data folder.
//
// Writing replaces the file in one step (a new file beside it, renamed over the old), so a crash
// or a full disk leaves the old choices or the new ones, never half a file. A file that cannot be
// read as such is moved aside (".bad") rather than overwritten, and the problem is described.
// Keys this version does not know are kept as they are. Main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct PlayerSettings {
  bool muted = false;
};

// The text of a settings file, read: true with `settings` and the lines of unknown keys
// (`others`) filled in, or false with the first problem ("line 3: ...") in `error`.
bool ParsePlayerSettings(const std::string& text, PlayerSettings& settings,
                         std::vector<std::pair<std::string, std::string>>& others,
                         std::string& error);
// The text that ParsePlayerSettings reads back as `settings` and `others`.
std::string FormatPlayerSettings(const PlayerSettings& settings,
                                 const std::vector<std::pair<std::string, std::string>>& others);

class PlayerSettingsFile {
 public:
  // `path`: the file's full path; empty when there is no data folder (nothing is kept then).
  explicit PlayerSettingsFile(std::wstring path) : m_strPath(std::move(path)) {}

  // The choices in the file, or the defaults when it does not exist. A malformed file gives the
  // defaults, is renamed to "<file>.bad" and `problem` says so; otherwise `problem` is empty.
  PlayerSettings Load(std::wstring& problem);
  // Replaces the file with these choices (and the unknown keys read by Load). False, with the
  // reason in `problem`, when it could not be written; the old file is then unchanged.
  bool Save(const PlayerSettings& settings, std::wstring& problem);

  const std::wstring& Path() const { return m_strPath; }

 private:
  std::wstring m_strPath;
  std::vector<std::pair<std::string, std::string>> m_others;
};
