/*
 * Checks how the demo site turns a URL path into a file it may serve, and which content type that
 * file gets. SafeRelativePath is tested on text alone, ResolveSiteFile against a real folder tree
 * with links in it, and ContentTypeFor on file names. All three return an optional, where no value
 * means a refusal.
 */
#include "site_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(SafeRelativePath, FoldsHarmlessPathsToTheirPlaceBelowTheRoot) {
  const std::pair<std::string, std::string> cases[] = {
      {"/", ""},
      {"/micro", "micro"},
      {"/game.js", "game.js"},
      {"/img/logo.svg", "img/logo.svg"},
      {"//img///logo.svg", "img/logo.svg"},
      {"/./img/./logo.svg", "img/logo.svg"},
      {"/img/", "img"},
      {"/a..b/c...", "a..b/c..."},  // dots inside a name are only dots
      {"/服务器.html", "服务器.html"},
  };
  for (const auto& [url, relative] : cases) {
    SCOPED_TRACE(url);
    std::optional<std::string> got = demo::SafeRelativePath(url);
    // An accepted path can still be empty, as "/" is, so acceptance is checked apart from the
    // text.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, relative);
  }
}

// A ".." is refused even where it would stay inside, as in "/img/..". The NUL case passes its
// length, 6 + 1 + 5 = 12, because a plain literal would end at the NUL.
TEST(SafeRelativePath, RefusesWhatCouldLeaveTheRootOrReachHiddenFiles) {
  const std::string cases[] = {
      "",
      "micro",  // not absolute
      "/..",
      "/../etc/passwd",
      "/img/../../etc/passwd",
      "/img/..",
      "/..\\etc\\passwd",
      "/img\\logo.svg",
      std::string("/micro\0.html", 12),  // a NUL cuts the name short in C APIs
      "/micro\n",
      "/.git/config",
      "/img/.htaccess",
      "/" + std::string(2000, 'a'),
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(demo::SafeRelativePath(url).has_value());
  }
}

// A site folder with a page, a sub-folder, a hidden file, a secret beside the root and links
// that point out of the root and back into it.
class SiteFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvenhal-site-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so the pattern must be a writable string
    // and holds the folder's path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    root_ = base_ / "site";
    fs::create_directories(root_ / "img");
    Write(root_ / "micro.html", "<p>login</p>");
    Write(root_ / "img" / "logo.svg", "<svg/>");
    Write(root_ / ".secret", "hidden");
    Write(base_ / "outside.txt", "not for the web");
    fs::create_symlink(base_ / "outside.txt", root_ / "escape.txt");
    // Neither "/up/outside.txt" nor "/escape.txt" has a suspicious name, so only following the
    // links can show that they lead out of the root.
    fs::create_symlink(base_, root_ / "up");
    fs::create_symlink(root_ / "micro.html", root_ / "alias.html");
  }
  void TearDown() override {
    std::error_code ec;
    // Links are removed, not followed, so "up", which points back to this very folder, does no
    // harm. The error code keeps a failed removal from throwing.
    fs::remove_all(base_, ec);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // test reads the file.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
  fs::path base_, root_;
};

TEST_F(SiteFolder, ServesFilesInsideTheRootOnly) {
  const std::pair<std::string, std::optional<fs::path>> cases[] = {
      {"/micro.html", root_ / "micro.html"},
      {"/img/logo.svg", root_ / "img" / "logo.svg"},
      {"/img//logo.svg", root_ / "img" / "logo.svg"},
      {"/alias.html", root_ / "micro.html"},  // a link that stays inside is fine
      {"/", std::nullopt},                    // the root is no file
      {"/img", std::nullopt},                 // nor is a folder
      {"/missing.html", std::nullopt},
      {"/.secret", std::nullopt},
      {"/escape.txt", std::nullopt},      // a link out of the root
      {"/up/outside.txt", std::nullopt},  // a linked folder out of the root
      {"/../outside.txt", std::nullopt},
  };
  for (const auto& [url, expected] : cases) {
    SCOPED_TRACE(url);
    std::optional<fs::path> got = demo::ResolveSiteFile(root_, url);
    if (expected) {
      ASSERT_TRUE(got.has_value());
      // The result is the path with its links resolved: "/alias.html" must give micro.html. The
      // expected side is made canonical too, as the temporary folder may itself lie behind a link.
      EXPECT_EQ(*got, fs::canonical(*expected));
    } else {
      EXPECT_FALSE(got.has_value()) << *got;
    }
  }
}

TEST_F(SiteFolder, AMissingRootServesNothing) {
  EXPECT_FALSE(demo::ResolveSiteFile(base_ / "no-such-site", "/micro.html").has_value());
}

// The extension alone decides, in upper or lower case, and a name without a listed one gets no
// type.
TEST(ContentTypeFor, NamesTheTypesTheSitesServeAndNoOthers) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"micro.html", "text/html; charset=utf-8"},
      {"GAME.HTML", "text/html; charset=utf-8"},
      {"game.js", "text/javascript; charset=utf-8"},
      {"theme.css", "text/css; charset=utf-8"},
      {"img/logo.svg", "image/svg+xml"},
      {"icon.png", "image/png"},
      {"favicon.ico", "image/x-icon"},
      {"server.cpp", std::nullopt},
      {"Makefile", std::nullopt},
  };
  for (const auto& [file, type] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(demo::ContentTypeFor(file), type);
  }
}

}  // namespace
