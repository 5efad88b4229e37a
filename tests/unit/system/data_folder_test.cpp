/*
 * Exercises the code that locates and creates the data folder, then the code that turns an account
 * number into titles, tips, subfolders and a command-line switch. The tests that touch the disk
 * each make a ScratchFolder, build wide paths below it with Wide, call CreateDirectoryTree or
 * GetAppDataFolder, and check the outcome through std::filesystem or stat. The others compare
 * return values with expected ones. Environment variables and the current folder belong to the
 * whole process, so tests that change them undo this before they end.
 */
#include "common/data_folder.h"
#include "common/account.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A scratch folder for one test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/orvenhal-data-folder-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // A test may leave folders read-only, and deleting an entry needs write access to its parent.
    // The error_code overload keeps a failure here from throwing out of the destructor.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    // The walk enters a folder only after the body has run for it, so access is restored before
    // its contents are listed.
    for (auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  // Widens byte by byte, which is right for ASCII paths only. The argument must bring its own
  // leading slash, as it is appended to path_ unchanged.
  std::wstring Wide(const std::string& below = "") const {
    const std::string full = path_ + below;
    return std::wstring(full.begin(), full.end());
  }
  std::string path_;
};

}  // namespace

// An empty root stays empty instead of becoming "/Orvenhal/", which would lie at the top of the
// file system.
TEST(DataFolder, FolderOfItsOwnBelowTheRootWithOneSeparator) {
  struct Case {
    std::wstring root, expected;
  } cases[] = {
      {L"/home/ann/.config", L"/home/ann/.config/Orvenhal/"},
      {L"/home/ann/.config/", L"/home/ann/.config/Orvenhal/"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(DataFolderBelow(c.root), c.expected) << c.root.c_str();
}

TEST(DataFolder, GetAppDataFolderFollowsXdgConfigHomeAndIsStable) {
  ScratchFolder scratch;
  // Must precede the first GetAppDataFolder call in this process, since the answer is fixed from
  // then on.
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", scratch.path_.c_str(), 1), 0);
  const std::wstring first = GetAppDataFolder();
  EXPECT_EQ(first, scratch.Wide("/Orvenhal/"));
  // The folder is looked up once; a later change of the environment does not move it.
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", "/elsewhere", 1), 0);
  EXPECT_EQ(GetAppDataFolder(), first);
  unsetenv("XDG_CONFIG_HOME");
}

TEST(CreateDirectoryTree, Cases) {
  ScratchFolder scratch;
  // All levels exist: nothing to make, true.
  EXPECT_TRUE(CreateDirectoryTree(scratch.Wide("/").c_str()));
  // Nested creation, with and without a trailing separator.
  EXPECT_TRUE(CreateDirectoryTree(scratch.Wide("/a/b/c/").c_str()));
  EXPECT_TRUE(fs::is_directory(scratch.path_ + "/a/b/c"));
  EXPECT_TRUE(CreateDirectoryTree(scratch.Wide("/x/y").c_str()));
  EXPECT_TRUE(fs::is_directory(scratch.path_ + "/x/y"));
  // The folders are the user's alone.
  struct stat st = {};
  // Looks at "b", a level made on the way to "c", so the mode is proved for intermediate folders
  // too.
  ASSERT_EQ(stat((scratch.path_ + "/a/b").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Null: false, nothing touched.
  EXPECT_FALSE(CreateDirectoryTree(nullptr));
}

TEST(CreateDirectoryTree, LevelThatCannotBeMadeKeepsTheLevelsAbove) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  ScratchFolder scratch;
  ASSERT_TRUE(CreateDirectoryTree(scratch.Wide("/made/").c_str()));
  // Without write permission no entry can be added, while the execute bit still lets the exists
  // check below look inside.
  fs::permissions(scratch.path_ + "/made", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(CreateDirectoryTree(scratch.Wide("/made/locked/deeper/").c_str()));
  EXPECT_TRUE(fs::is_directory(scratch.path_ + "/made"));
  EXPECT_FALSE(fs::exists(scratch.path_ + "/made/locked"));
}

TEST(CreateDirectoryTree, LevelBlockedByAFileFailsAndKeepsTheLevelsAbove) {
  // Works for root too: no permission can make a folder where a file stands.
  ScratchFolder scratch;
  ASSERT_TRUE(CreateDirectoryTree(scratch.Wide("/top/").c_str()));
  {
    FILE* f = fopen((scratch.path_ + "/top/file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  EXPECT_FALSE(CreateDirectoryTree(scratch.Wide("/top/file/inner/").c_str()));
  EXPECT_TRUE(fs::is_directory(scratch.path_ + "/top"));
  EXPECT_TRUE(fs::is_regular_file(scratch.path_ + "/top/file"));
}

TEST(CreateDirectoryTree, PathWithoutSeparatorIsOneLevelInTheCurrentFolder) {
  ScratchFolder scratch;
  // The old current folder is restored before scratch is destroyed, so later tests do not run in a
  // deleted folder.
  const fs::path before = fs::current_path();
  fs::current_path(scratch.path_);
  EXPECT_TRUE(CreateDirectoryTree(L"single"));
  EXPECT_TRUE(fs::is_directory(scratch.path_ + "/single"));
  fs::current_path(before);
}

// Without the switch the account is 1. A switch whose value is refused (5, 0, empty, 2x or too
// large for an int) gives 0 instead, so a caller can tell a wrong number from none.
TEST(Account, FromTheCommandLine) {
  struct Case {
    const wchar_t* line;
    int account;
  } cases[] = {
      {L"", 1},
      {L"--webEngineArgs --lang=zh-CN", 1},
      {L"--account=2", 2},
      {L"--no-sandbox --account=4", 4},
      {L"\"--account=3\"", 3},
      {L"--account=5", 0},
      {L"--account=0", 0},
      {L"--account=", 0},
      {L"--account=2x", 0},
      {L"--account=99999999999", 0},
      {L"x--account=2", 1},  // another switch's text, not ours
  };
  for (const Case& c : cases) EXPECT_EQ(AccountFromCommandLine(c.line), c.account) << c.line;
}

// Account 1 carries no number and has no subfolder, while the other accounts tried append theirs.
// The last check feeds AccountArgument's text back through the parser, so writer and reader must
// agree on the switch's form.
TEST(Account, NamesAndFolders) {
  EXPECT_EQ(AccountWindowTitle(1), L"Orvenhal");
  EXPECT_EQ(AccountWindowTitle(2), L"Orvenhal · 2");
  EXPECT_EQ(AccountTrayTip(1), L"微端");
  EXPECT_EQ(AccountTrayTip(3), L"微端 · 3");
  EXPECT_EQ(AccountSubfolder(1), L"");
  EXPECT_EQ(AccountSubfolder(2), std::wstring(L"account-2") + settings::kPathSeparator);
  EXPECT_EQ(AccountFromCommandLine(AccountArgument(4)), 4);
}
