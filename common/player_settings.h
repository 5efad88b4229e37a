// The player's own choices that the program keeps between runs (whether the game is muted, their
// own keys, quiet in the background), in a small text file of "key=value" lines in the data
// folder.
//
// Writing replaces the file in one step (a new file beside it, renamed over the old), so a crash
// or a full disk leaves the old choices or the new ones, never half a file. A file that cannot be
// read as such is moved aside (".bad") rather than overwritten, and the problem is described; a
// file with a value that is not good for its key gives the default for that key, and is copied
// aside the same way before anything replaces it. Keys this version does not know are kept as
// they are. Main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/hot_key.h"
#include "settings.h"

struct PlayerSettings {
  bool muted = false;
  // The player's own keys; the build's keys until they choose others. Only the boss key is
  // taken desktop-wide; the others only while the game is the active window.
  HotKey bossKey = {settings::kBossHotKeyModifiers & ~MOD_NOREPEAT, settings::kBossHotKeyVk};
  HotKey muteKey = {settings::kMuteHotKeyModifiers & ~MOD_NOREPEAT, settings::kMuteHotKeyVk};
  HotKey screenshotKey = {settings::kScreenshotHotKeyModifiers & ~MOD_NOREPEAT,
                          settings::kScreenshotHotKeyVk};
  HotKey fullScreenKey = {settings::kFullScreenKeyModifiers & ~MOD_NOREPEAT,
                          settings::kFullScreenKeyVk};
  // Muted while another program is the active window.
  bool quietInBackground = false;
  // The game window as the player left it: its place and size when windowed (screen
  // coordinates), and whether it was full screen.
  bool hasWindowRect = false;
  RECT windowRect = {};
  bool fullScreen = false;
  // The game page's zoom: none chosen yet (the game decides by the screen), "fit" (the whole
  // game drawn smaller), or a zoom level (0 is 100 %, each step of 1 a factor of 1.2).
  enum class Zoom { kUnset, kFit, kLevel };
  Zoom zoom = Zoom::kUnset;
  double zoomLevel = 0.0;
};

// The player's keys, each with the name of its line in the file.
struct PlayerKeyRef {
  const char* fileKey;
  HotKey PlayerSettings::*key;
};
inline constexpr PlayerKeyRef kPlayerKeys[] = {
    {"boss_key", &PlayerSettings::bossKey},
    {"mute_key", &PlayerSettings::muteKey},
    {"screenshot_key", &PlayerSettings::screenshotKey},
    {"full_screen_key", &PlayerSettings::fullScreenKey},
};

// The text of a settings file, read: true with `settings` and the lines of unknown keys
// (`others`) filled in, or false with the first problem ("line 3: ...") in `error`. A value that
// is not good for its key (or a key that another of the player's keys already is) leaves that
// key at its default and is described in `badValues`; the rest is read.
bool ParsePlayerSettings(const std::string& text, PlayerSettings& settings,
                         std::vector<std::pair<std::string, std::string>>& others,
                         std::string& error, std::vector<std::string>& badValues);
// The text that ParsePlayerSettings reads back as `settings` and `others`.
std::string FormatPlayerSettings(const PlayerSettings& settings,
                                 const std::vector<std::pair<std::string, std::string>>& others);

class PlayerSettingsFile {
 public:
  // `path`: the file's full path; empty when there is no data folder (nothing is kept then).
  explicit PlayerSettingsFile(std::wstring path) : m_strPath(std::move(path)) {}

  // The choices in the file, or the defaults when it does not exist. A malformed file gives the
  // defaults, is renamed to "<file>.bad" and `problem` says so; a file with bad values gives the
  // defaults for those, is copied to "<file>.bad" and `problem` says so; otherwise `problem` is
  // empty.
  PlayerSettings Load(std::wstring& problem);
  // Replaces the file with these choices (and the unknown keys read by Load). False, with the
  // reason in `problem`, when it could not be written; the old file is then unchanged.
  bool Save(const PlayerSettings& settings, std::wstring& problem);

  const std::wstring& Path() const { return m_strPath; }

 private:
  std::wstring m_strPath;
  std::vector<std::pair<std::string, std::string>> m_others;
};
