// ShellExecuteW: URLs to xdg-open, programs from PATH, always one argument, never a shell.
#include "test_support.h"

#include "shell.h"

#include <win32_qt.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace win32_test;

namespace {

// A temporary folder first on PATH with a recorder standing in for a program: each call
// appends its arguments to a file, each followed by NUL, after their count.
class Recorder {
 public:
  // The script and its mode must be in place before a test starts the program. PATH is changed
  // last, and putting the folder in front lets the recorder win over an installed program of the
  // same name.
  explicit Recorder(const char* program) {
    script_ = dir_.filePath(QString::fromLatin1(program));
    record_ = dir_.filePath(QStringLiteral("record"));
    QFile file(script_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The shell's printf repeats its format for each argument, so a call with the single argument
    // x appends "1", NUL, "x", NUL. Appending keeps the earlier calls.
    file.write("#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" + QFile::encodeName(record_) + "'\n");
    file.close();
    ::chmod(QFile::encodeName(script_).constData(), 0755);
    path_.emplace("PATH", (QFile::encodeName(dir_.path()) + ":" + qgetenv("PATH")).constData());
  }

  // The arguments of each call so far.
  std::vector<std::vector<QByteArray>> Calls() const {
    QFile file(record_);
    std::vector<std::vector<QByteArray>> calls;
    // The file does not exist until the first call, and tests poll before that, so a failed open
    // means no calls yet.
    if (!file.open(QIODevice::ReadOnly)) return calls;
    QList<QByteArray> fields = file.readAll().split('\0');
    fields.removeLast();  // after the last NUL
    // Each record is a count followed by that many fields: "0", "1", "a" reads as one call without
    // arguments and one with "a". The bound on i ends a record that is only partly written.
    for (qsizetype i = 0; i < fields.size();) {
      const int count = fields[i++].toInt();
      std::vector<QByteArray> args;
      for (int k = 0; k < count && i < fields.size(); ++k) args.push_back(fields[i++]);
      calls.push_back(args);
    }
    return calls;
  }

  QString Dir() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QString script_;
  QString record_;
  // Declared last and so destroyed first: PATH is restored before the folder it names is removed.
  std::optional<ScopedEnv> path_;
};

// ShellExecuteW returns a number dressed as a handle: above 32 means started, anything else is an
// error code.
intptr_t Code(HINSTANCE result) { return reinterpret_cast<intptr_t>(result); }

}  // namespace

TEST(Shell, AbsoluteUrls) {
  struct Case {
    const char* text;
    bool url;
  };
  const Case cases[] = {{"http://127.0.0.1:8731/", true},
                        {"https://example.org/a b", true},
                        {"mailto:someone@example.org", true},
                        {"svn+ssh://host/x", true},
                        {"x-y.z:rest", true},
                        {"C:\\Program Files\\x", false},
                        {"iexplore", false},
                        {"/usr/bin/env", false},
                        {"1http://x", false},
                        {"ht tp://x", false},
                        {":nothing", false},
                        {"", false}};
  for (const Case& c : cases)
    EXPECT_EQ(win32::detail::IsAbsoluteUrl(QString::fromUtf8(c.text)), c.url) << c.text;
}

TEST(Shell, AUrlReachesXdgOpenAsExactlyOneArgument) {
  Recorder xdgOpen("xdg-open");
  // This file appears only if a shell runs one of the touch commands hidden in the third URL.
  const QString trap = xdgOpen.Dir() + QStringLiteral("/trap");
  const std::vector<std::wstring> urls = {
      L"http://127.0.0.1:8731/",
      L"http://127.0.0.1:8731/media.php?s=/Pay/index.html",
      (QStringLiteral("http://h/a b\"c'd;$(touch ") + trap + QStringLiteral(")`touch ") + trap +
       QStringLiteral("` &|"))
          .toStdWString(),
      L"https://例え.jp/路径?q=微端",
  };
  for (const std::wstring& url : urls) {
    EXPECT_GT(Code(ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOW)), 32);
  }
  // ShellExecuteW does not wait for the program, so the calls are polled until all the URLs are
  // recorded.
  ASSERT_TRUE(PumpUntil([&] { return xdgOpen.Calls().size() == urls.size(); }));
  std::vector<QByteArray> seen;
  for (const auto& call : xdgOpen.Calls()) {
    ASSERT_EQ(call.size(), 1u);
    seen.push_back(call[0]);
  }
  // Detached processes may finish in any order.
  for (const std::wstring& url : urls) {
    // The URL must arrive byte for byte as UTF-8, with blanks and non-ASCII characters not
    // percent-encoded.
    const QByteArray expected = QString::fromStdWString(url).toUtf8();
    EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected.constData();
  }
  EXPECT_FALSE(QFile::exists(trap)) << "nothing went through a shell";
}

TEST(Shell, ProgramsComeFromPathAndGetTheirParametersAsOneArgument) {
  Recorder browser("orvenhal-test-browser");
  // The blank and the quotes in the parameters neither split nor alter them.
  EXPECT_GT(Code(ShellExecuteW(nullptr, L"open", L"orvenhal-test-browser",
                               L"http://x/?a=1 b=2 \"c\"", nullptr, SW_SHOW)),
            32);
  // A null verb works like "open", and empty parameters mean no argument at all, not one empty
  // argument.
  EXPECT_GT(Code(ShellExecuteW(nullptr, nullptr, L"orvenhal-test-browser", L"", nullptr, SW_SHOW)),
            32);
  ASSERT_TRUE(PumpUntil([&] { return browser.Calls().size() == 2; }));
  auto calls = browser.Calls();
  // The two processes may finish in either order. An empty list sorts first, so calls[0] is the
  // start without parameters.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls[0], std::vector<QByteArray>{});
  EXPECT_EQ(calls[1], std::vector<QByteArray>{"http://x/?a=1 b=2 \"c\""});
}

TEST(Shell, FailuresAreThirtyTwoOrLess) {
  // With xdg-open present, the rows with the unknown verb and the missing directory fail for their
  // own reason and not for want of a program.
  Recorder xdgOpen("xdg-open");
  QTemporaryDir dir;
  struct Case {
    const char* name;
    const wchar_t* verb;
    const wchar_t* file;
    const wchar_t* params;
    const wchar_t* directory;
    intptr_t code;
  };
  // Kept in a variable because the table stores only the pointer from c_str().
  const std::wstring missingDir = (dir.path() + "/missing").toStdWString();
  const Case cases[] = {
      {"not on PATH", L"open", L"iexplore", L"http://x/", nullptr, SE_ERR_FNF},
      {"no file", L"open", nullptr, nullptr, nullptr, SE_ERR_FNF},
      {"empty file", L"open", L"", nullptr, nullptr, SE_ERR_FNF},
      {"missing path", L"open", L"/no/such/program", nullptr, nullptr, SE_ERR_FNF},
      {"unknown verb", L"print", L"http://x/", nullptr, nullptr, SE_ERR_NOASSOC},
      {"missing directory", L"open", L"xdg-open", nullptr, missingDir.c_str(), SE_ERR_PNF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code(ShellExecuteW(nullptr, c.verb, c.file, c.params, c.directory, SW_SHOW)), c.code)
        << c.name;
  }
  EXPECT_TRUE(xdgOpen.Calls().empty());
}

TEST(Shell, AUrlWithoutXdgOpenHasNoAssociation) {
  QTemporaryDir empty;
  // Replaces PATH instead of extending it, so an installed xdg-open cannot be found either. A URL
  // then gives SE_ERR_NOASSOC, where a missing program gives SE_ERR_FNF.
  ScopedEnv path("PATH", QFile::encodeName(empty.path()).constData());
  EXPECT_EQ(Code(ShellExecuteW(nullptr, L"open", L"http://x/", nullptr, nullptr, SW_SHOW)),
            SE_ERR_NOASSOC);
}

// What the program set for its engine stays in it: a started browser sees the user's own
// environment.
TEST(Shell, StartedProgramsGetTheUsersEnvironment) {
  QTemporaryDir dir;
  const QString seen = dir.filePath(QStringLiteral("seen"));
  const QString program = dir.filePath(QStringLiteral("orvenhal-test-env"));
  QFile file(program);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // In the shell, ${NAME-unset} yields "unset" only if the variable does not exist; an empty one
  // would print as nothing.
  file.write(
      "#!/bin/sh\nprintf '%s|%s' \"${ORVENHAL_TEST_USERS-unset}\" "
      "\"${ORVENHAL_TEST_OWN-unset}\" > '" +
      QFile::encodeName(seen) + "'\n");
  file.close();
  ::chmod(QFile::encodeName(program).constData(), 0755);

  // These stand for the user's environment, one variable set and one absent, so they must come
  // before the engine's changes.
  ScopedEnv users("ORVENHAL_TEST_USERS", "the user's");
  ScopedEnv own("ORVENHAL_TEST_OWN", nullptr);
  win32::SetForThisProcessOnly("ORVENHAL_TEST_USERS", "the engine's");
  win32::SetForThisProcessOnly("ORVENHAL_TEST_OWN", "set here");
  // The second change must not make the first one, "set here", pass for the user's value: the
  // child still has to see the variable as unset.
  win32::SetForThisProcessOnly("ORVENHAL_TEST_OWN", "set here again");
  EXPECT_EQ(qgetenv("ORVENHAL_TEST_USERS"), "the engine's");
  EXPECT_EQ(qgetenv("ORVENHAL_TEST_OWN"), "set here again");

  const std::wstring path = program.toStdWString();
  ASSERT_GT(Code(ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOW)), 32);
  QFile result(seen);
  // The shell creates the file before printf fills it, so existence alone would be too early to
  // read.
  ASSERT_TRUE(PumpUntil([&] { return result.exists() && result.size() > 0; }));
  ASSERT_TRUE(result.open(QIODevice::ReadOnly));
  EXPECT_EQ(result.readAll().toStdString(), "the user's|unset");
}
