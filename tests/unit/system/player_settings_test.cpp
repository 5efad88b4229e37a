// The player's settings file: what it reads, what it refuses, and that writing it never loses
// the player's file.
#include "common/player_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// One text and its expected outcome. When ok is false the whole text is refused and muted is not
// checked. When ok is true, single values may still have been rejected, and error then names part
// of that complaint.
struct ParseCase {
  const char* text;
  bool ok;
  bool muted;
  const char* error;  // a part of the error, for the refused ones; of the bad values, else
};

// How a case shows in test listings (which ctest takes its names from): its text, escaped, not
// the bytes of its pointers.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '"';
  for (const char* p = c.text; *p != '\0'; ++p) {
    if (*p == '\n') {
      *os << "\\n";
    } else if (*p == '\r') {
      *os << "\\r";
    } else {
      *os << *p;
    }
  }
  *os << '"';
}

class PlayerSettingsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(PlayerSettingsParse, ReadsOrRefuses) {
  const ParseCase& c = GetParam();
  PlayerSettings settings;
  // Starting from the opposite value also covers texts that never set muted or set it badly: for
  // "" the parser must bring true back to the default false, not leave the field alone.
  settings.muted = !c.muted;  // must be overwritten on success
  std::vector<std::pair<std::string, std::string>> others;
  std::string error;
  std::vector<std::string> bad;
  // Stops here on a mismatch, because ok decides whether the complaint is looked for in bad or in
  // error.
  ASSERT_EQ(ParsePlayerSettings(c.text, settings, others, error, bad), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(settings.muted, c.muted);
    std::string said;
    for (const std::string& value : bad) said += value + "\n";
    // An empty expectation needs its own branch: searching for an empty string succeeds in any
    // text, so unexpected complaints would go unnoticed.
    if (*c.error == '\0') {
      EXPECT_TRUE(bad.empty()) << said;
    } else {
      EXPECT_NE(said.find(c.error), std::string::npos) << said;
    }
  } else {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// A bad value costs only itself, and the text is still read; a line without "=" or without a key
// refuses the whole text. Hot keys are compared after normalising: "ctrl + alt + b" becomes
// Ctrl+Alt+B and collides with the default boss_key, though the text never mentions that key. A
// window of width 99 is too small, while a negative x is accepted. Unknown keys such as volume,
// and a repeated zoom, raise no complaint.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerSettingsParse,
    testing::Values(ParseCase{"", true, false, ""}, ParseCase{"muted=true\n", true, true, ""},
                    ParseCase{"# note\n\n  muted = false \r\n", true, false, ""},
                    ParseCase{"muted=true\nvolume=7\n", true, true, ""},
                    ParseCase{"muted=yes\n", true, false, "line 1: muted must be true or false"},
                    ParseCase{"muted=true\nboss_key=Ctrl+Q+Z\n", true, true,
                              "line 2: boss_key: 'Ctrl+Q+Z' names more than one key"},
                    ParseCase{"mute_key=M\n", true, false, "needs Ctrl, Alt or Win"},
                    ParseCase{"screenshot_key=Ctrl+Alt+PrintScreen\n", true, false,
                              "'PrintScreen' is not Ctrl, Alt, Shift, Win"},
                    ParseCase{"full_screen_key=F13\n", true, false, "not one of F1-F12"},
                    ParseCase{"mute_key=ctrl + alt + b\n", true, false,
                              "mute_key Ctrl+Alt+B is boss_key already"},
                    ParseCase{"quiet_in_background=1\n", true, false,
                              "quiet_in_background must be true or false"},
                    ParseCase{"window=10,20,99,500\n", true, false, "window must be x,y,width"},
                    ParseCase{"window=10,20,800\n", true, false, "window must be x,y,width"},
                    ParseCase{"window=10,20,800,600x\n", true, false, "window must be x,y"},
                    ParseCase{"window=-1920,0,800,600\nfull_screen=true\n", true, false, ""},
                    ParseCase{"zoom=fit\nzoom=-1.5\n", true, false, ""},
                    ParseCase{"zoom=9\n", true, false, "zoom must be fit or a zoom level"},
                    ParseCase{"zoom=nan\n", true, false, "zoom must be fit or a zoom level"},
                    ParseCase{"zoom=1x\n", true, false, "zoom must be fit or a zoom level"},
                    ParseCase{"muted=true\ngarbage\n", false, false, "line 2:"},
                    ParseCase{"=true\n", false, false, "without a key"}),
    // Names from the case itself (the default would print the raw bytes of its pointers, which
    // change at every build): what happens and the text's letters, e.g. "Reads_2_notemutedfalse".
    [](const testing::TestParamInfo<ParseCase>& info) {
      // The index keeps names unique even when two texts reduce to the same letters or to none, as
      // "" does.
      std::string name =
          std::string(info.param.ok ? "Reads_" : "Refuses_") + std::to_string(info.index) + "_";
      for (const char* p = info.param.text; *p != '\0'; ++p) {
        // isalnum is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast. GoogleTest accepts only letters, digits and underscores in these names.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

// Sends non-default values through FormatPlayerSettings and back through ParsePlayerSettings, so
// that a field dropped on either side shows up as a default. The unknown pairs must return equal
// and in the same order.
TEST(PlayerSettingsFormat, ReadsBackWhatItWroteWithTheUnknownKeys) {
  PlayerSettings settings;
  settings.muted = true;
  const std::vector<std::pair<std::string, std::string>> others = {{"volume", "7"}};
  PlayerSettings read;
  std::vector<std::pair<std::string, std::string>> readOthers;
  std::string error;
  std::vector<std::string> bad;
  // The four keys cover different shapes: a letter with two modifiers, a digit, a bare function
  // key, and a function key with Win.
  settings.bossKey = HotKey{MOD_CONTROL | MOD_SHIFT, 'H'};
  settings.muteKey = HotKey{MOD_ALT, '9'};
  settings.screenshotKey = HotKey{0, VK_F9};
  settings.fullScreenKey = HotKey{MOD_WIN, VK_F12};
  settings.quietInBackground = true;
  settings.hasWindowRect = true;
  // The structure holds edges but the file holds x, y, width and height: -600 - (-1800) = 1200 and
  // 800 - 40 = 760, hence "window=-1800,40,1200,760" below. Reading must add the origin back to
  // recover right and bottom.
  settings.windowRect = RECT{-1800, 40, -600, 800};
  settings.fullScreen = true;
  settings.zoom = PlayerSettings::Zoom::kLevel;
  settings.zoomLevel = -1.5;
  const std::string text = FormatPlayerSettings(settings, others);
  EXPECT_NE(text.find("boss_key=Ctrl+Shift+H\n"), std::string::npos) << text;
  ASSERT_TRUE(ParsePlayerSettings(text, read, readOthers, error, bad));
  // A true result only means that the text was well formed. A value the parser rejected would show
  // up here.
  EXPECT_TRUE(bad.empty());
  EXPECT_TRUE(read.muted);
  EXPECT_TRUE(read.quietInBackground);
  EXPECT_NE(text.find("window=-1800,40,1200,760\n"), std::string::npos) << text;
  EXPECT_TRUE(read.hasWindowRect);
  EXPECT_EQ(read.windowRect.left, -1800);
  EXPECT_EQ(read.windowRect.bottom, 800);
  EXPECT_TRUE(read.fullScreen);
  EXPECT_EQ(read.zoom, PlayerSettings::Zoom::kLevel);
  EXPECT_DOUBLE_EQ(read.zoomLevel, -1.5);
  EXPECT_EQ(read.bossKey, settings.bossKey);
  EXPECT_EQ(read.muteKey, settings.muteKey);
  EXPECT_EQ(read.screenshotKey, settings.screenshotKey);
  EXPECT_EQ(read.fullScreenKey, settings.fullScreenKey);
  EXPECT_EQ(readOthers, others);
}

// The defaults are held as key codes and the settings constants as text, so changing one without
// the other fails here.
TEST(PlayerSettingsFormat, TheDefaultKeysAreTheBuildsKeys) {
  const PlayerSettings defaults;
  EXPECT_EQ(HotKeyWideText(defaults.bossKey), settings::kBossHotKeyText);
  EXPECT_EQ(HotKeyWideText(defaults.muteKey), settings::kMuteHotKeyText);
  EXPECT_EQ(HotKeyWideText(defaults.screenshotKey), settings::kScreenshotHotKeyText);
}

// Gives each test an empty folder of its own and the path of a settings.ini that does not exist
// yet. Tests that need an existing file write it before calling Load.
class PlayerSettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps tests running at the same time in separate processes apart. A folder
    // left by an earlier run under the same name is cleared before use.
    dir_ =
        fs::temp_directory_path() /
        ("orvenhal-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "settings.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const fs::path& path, const std::string& text) {
    // Binary mode keeps line endings as given. The temporary stream closes at the end of the
    // statement, so the file is complete when Write returns.
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so comparing the result with non-empty
  // text also proves that the file exists.
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(PlayerSettingsFileTest, AMissingFileGivesTheDefaultsAndASaveMakesIt) {
  PlayerSettingsFile file(path_.wstring());
  std::wstring problem;
  EXPECT_FALSE(file.Load(problem).muted);
  EXPECT_TRUE(problem.empty());
  PlayerSettings muted;
  muted.muted = true;
  ASSERT_TRUE(file.Save(muted, problem)) << std::string(problem.begin(), problem.end());
  // A second object makes the value come from the disk, not from anything the first one remembers.
  PlayerSettingsFile again(path_.wstring());
  EXPECT_TRUE(again.Load(problem).muted);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The parser hands unknown keys back beside the settings, not inside them, so a caller holding
// just a PlayerSettings cannot pass them on. Load followed by Save on the file object has to
// preserve them.
TEST_F(PlayerSettingsFileTest, KeysOfAnotherVersionSurviveASave) {
  Write(path_, "volume=7\nmuted=false\n");
  PlayerSettingsFile file(path_.wstring());
  std::wstring problem;
  PlayerSettings settings = file.Load(problem);
  settings.muted = true;
  ASSERT_TRUE(file.Save(settings, problem));
  const std::string text = Read(path_);
  EXPECT_NE(text.find("volume=7"), std::string::npos) << text;
  EXPECT_NE(text.find("muted=true"), std::string::npos) << text;
}

TEST_F(PlayerSettingsFileTest, AMalformedFileIsKeptAsideAndReported) {
  Write(path_, "muted=true\ngarbage\n");
  PlayerSettingsFile file(path_.wstring());
  std::wstring problem;
  // The first line was valid, yet muted is false: a malformed file yields the defaults as a whole,
  // not the part before the error.
  EXPECT_FALSE(file.Load(problem).muted);
  const std::string said(problem.begin(), problem.end());
  EXPECT_NE(said.find("settings.ini: line 2: 'garbage' is not of the form"), std::string::npos)
      << said;
  EXPECT_NE(said.find("settings.ini.bad"), std::string::npos) << said;
  EXPECT_EQ(Read(dir_ / "settings.ini.bad"), "muted=true\ngarbage\n") << "the file is kept";
  // The bad file is moved, not copied, so the next load finds no file and starts from the
  // defaults.
  EXPECT_FALSE(fs::exists(path_));

  // A second bad file does not replace the first one kept.
  Write(path_, "nonsense\n");
  PlayerSettingsFile second(path_.wstring());
  second.Load(problem);
  EXPECT_EQ(Read(dir_ / "settings.ini.bad"), "muted=true\ngarbage\n");
  EXPECT_EQ(Read(dir_ / "settings.ini.bad2"), "nonsense\n");
}

// Unlike a malformed line, a bad value leaves the rest of the file in use: only boss_key falls
// back to its default. The original text is still set aside at load time, before any save can
// replace it.
TEST_F(PlayerSettingsFileTest, ABadValueGetsItsDefaultAndThePlayersTextIsKept) {
  const std::string text = "muted=true\nboss_key=Ctrl+Alt+Banana\nvolume=7\nmute_key=Alt+9\n";
  Write(path_, text);
  PlayerSettingsFile file(path_.wstring());
  std::wstring problem;
  PlayerSettings settings = file.Load(problem);
  const std::string said(problem.begin(), problem.end());
  EXPECT_NE(said.find("settings.ini: line 2: boss_key: 'Banana' is not"), std::string::npos)
      << said;
  EXPECT_NE(said.find("kept as"), std::string::npos) << said;
  EXPECT_TRUE(settings.muted) << "the good values are read";
  EXPECT_EQ(settings.muteKey, (HotKey{MOD_ALT, '9'}));
  EXPECT_EQ(settings.bossKey, PlayerSettings().bossKey);
  EXPECT_EQ(Read(dir_ / "settings.ini.bad"), text);

  // This save writes the default over the Banana line, after which the player's own wording
  // survives only in settings.ini.bad.
  ASSERT_TRUE(file.Save(settings, problem));
  const std::string saved = Read(path_);
  EXPECT_NE(saved.find("boss_key=" + HotKeyText(PlayerSettings().bossKey)), std::string::npos);
  EXPECT_NE(saved.find("mute_key=Alt+9"), std::string::npos) << saved;
  EXPECT_NE(saved.find("volume=7"), std::string::npos) << saved;
  EXPECT_EQ(Read(dir_ / "settings.ini.bad"), text) << "the copy outlives the save";
}

// The save writes settings.ini.new first, so failing there must leave settings.ini untouched. The
// blocking folder has a child, so a plain remove cannot clear it out of the way.
TEST_F(PlayerSettingsFileTest, AFailedSaveLeavesTheOldFile) {
  Write(path_, "muted=true\n");
  PlayerSettingsFile file(path_.wstring());
  std::wstring problem;
  file.Load(problem);
  // The new file beside it cannot be made: a folder is in its way.
  fs::create_directories(dir_ / "settings.ini.new" / "x");
  // The default has muted off, so if the save did reach the old file, its text would no longer
  // match.
  PlayerSettings settings;
  EXPECT_FALSE(file.Save(settings, problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(Read(path_), "muted=true\n");
}

}  // namespace

TEST_F(PlayerSettingsFileTest, ALinkPlantedAtTheNewFilesNameIsNotWrittenThrough) {
  // Someone who can write the data folder points settings.ini.new at a file of the player's
  // (and at a place that does not exist yet): the save must touch neither.
  const fs::path victim = dir_ / "victim.txt";
  Write(victim, "the player's own\n");
  // The two targets catch different mistakes: opening the link for writing would overwrite the
  // existing victim, or create the file that the dangling link names.
  for (const fs::path& target : {victim, dir_ / "made-through-the-link"}) {
    // Removes the link itself, not its target, and does nothing if the name is free. Creating a
    // symlink fails when the name is taken.
    fs::remove(dir_ / "settings.ini.new");
    fs::create_symlink(target, dir_ / "settings.ini.new");
    PlayerSettingsFile file(path_.wstring());
    std::wstring problem;
    PlayerSettings muted;
    muted.muted = true;
    ASSERT_TRUE(file.Save(muted, problem)) << std::string(problem.begin(), problem.end());
    EXPECT_EQ(Read(victim), "the player's own\n");
    EXPECT_FALSE(fs::exists(dir_ / "made-through-the-link"));
    // Had the save written elsewhere and then renamed the planted link into place, settings.ini
    // itself would now be a link.
    EXPECT_FALSE(fs::is_symlink(path_));
    EXPECT_NE(Read(path_).find("muted=true"), std::string::npos);
  }
}
