// Folders and files: CreateDirectoryW, PathFileExistsW, SHGetSpecialFolderPathW,
// GetModuleFileNameW.
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace win32_test;

namespace {

// Runs the Win32 folder, file and mutex calls against temporary directories, then looks at the
// disk through Qt and POSIX to see what really happened. Failures are judged by the return value
// together with the last error, which is read before another call can change it. Where a result
// depends on the process's environment or umask, the test sets these itself, so the user's own
// folders play no part. Permissions matter throughout: what these calls create must be private to
// the user.
std::wstring W(const QString& s) { return s.toStdWString(); }

// Keeps only the permission bits, so a folder compares equal to 0700 without its file-type bits.
// The structure starts zeroed, so a path that cannot be read gives 0 and fails a comparison with a
// real mode.
mode_t Mode(const QString& path) {
  struct stat info {};
  ::stat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}

}  // namespace

TEST(Files, CreateDirectoryMakesPrivateFoldersAndReportsWhyNot) {
  QTemporaryDir dir;
  QFile plain(dir.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // The umask belongs to the whole process, so it is put back after the loop.
  const mode_t oldMask = ::umask(0);  // a permissive umask must not widen the folder
  struct Case {
    const char* name;
    QString path;
    BOOL result;
    DWORD error;
  };
  // The rows depend on their order: "exists" expects a refusal because the first row has already
  // created the same folder.
  const Case cases[] = {
      {"new", dir.filePath("new"), TRUE, 0},
      {"with a trailing slash", dir.filePath("slash/"), TRUE, 0},
      {"exists", dir.filePath("new"), FALSE, ERROR_ALREADY_EXISTS},
      {"parent missing", dir.filePath("a/b"), FALSE, ERROR_PATH_NOT_FOUND},
      {"parent is a file", dir.filePath("plain/x"), FALSE, ERROR_PATH_NOT_FOUND},
      {"empty", QString(), FALSE, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    const std::wstring path = W(c.path);
    // A null QString is passed on as a null pointer, so the last row tests a null path rather than
    // an empty string.
    EXPECT_EQ(CreateDirectoryW(c.path.isNull() ? nullptr : path.c_str(), nullptr), c.result);
    // The last error is compared only after a failure; a successful call is not required to set
    // it.
    if (c.result) {
      EXPECT_EQ(Mode(c.path), mode_t{0700});
      EXPECT_TRUE(PathFileExistsW(path.c_str()));
    } else {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  ::umask(oldMask);
  if (::geteuid() != 0) {  // root may write anywhere
    const std::wstring locked = W(dir.filePath("locked"));
    // Mode 0500 lets the owner list and enter the folder but not add to it, which gives access
    // denied rather than path not found. Write permission is restored at the end so that the
    // temporary directory can be removed.
    ASSERT_TRUE(CreateDirectoryW(locked.c_str(), nullptr));
    ::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0500);
    const std::wstring inside = W(dir.filePath("locked/x"));
    EXPECT_FALSE(CreateDirectoryW(inside.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    ::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0700);
  }
}

TEST(Files, PathFileExists) {
  QTemporaryDir dir;
  EXPECT_TRUE(PathFileExistsW(W(dir.path()).c_str()));
  EXPECT_FALSE(PathFileExistsW(W(dir.filePath("nothing")).c_str()));
  EXPECT_FALSE(PathFileExistsW(nullptr));
  EXPECT_FALSE(PathFileExistsW(L""));
}

// XDG_CONFIG_HOME wins when it is an absolute path. Unset, empty or relative, it gives way to
// .config under HOME, and with neither variable the call fails.
TEST(Files, AppDataIsTheConfigurationFolder) {
  QTemporaryDir dir;
  const QString home = dir.filePath("home");
  const QString xdg = dir.filePath("xdg");
  QDir().mkpath(home);
  struct Case {
    const char* name;
    const char* xdgConfigHome;
    const char* homeDir;
    BOOL result;
    QString expected;
  };
  // The rows hold bare pointers into these arrays, so the arrays need names and must outlive the
  // loop.
  const QByteArray xdgBytes = QFile::encodeName(xdg);
  const QByteArray homeBytes = QFile::encodeName(home);
  const Case cases[] = {
      {"XDG_CONFIG_HOME set", xdgBytes.constData(), homeBytes.constData(), TRUE, xdg},
      {"XDG_CONFIG_HOME unset", nullptr, homeBytes.constData(), TRUE, home + "/.config"},
      {"XDG_CONFIG_HOME empty", "", homeBytes.constData(), TRUE, home + "/.config"},
      {"XDG_CONFIG_HOME relative", "relative/dir", homeBytes.constData(), TRUE, home + "/.config"},
      {"neither", nullptr, nullptr, FALSE, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", c.xdgConfigHome);
    ScopedEnv homeEnv("HOME", c.homeDir);
    // Filled beforehand so that a call reporting success without writing a path is noticed.
    wchar_t path[MAX_PATH] = L"unchanged";
    EXPECT_EQ(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE), c.result);
    if (c.result) {
      EXPECT_EQ(QString::fromWCharArray(path), c.expected);
      EXPECT_FALSE(QFileInfo::exists(c.expected)) << "FALSE: nothing is created";
    }
  }
  // Asked to, it creates the folder, private to the user.
  ScopedEnv xdgEnv("XDG_CONFIG_HOME",
                   QFile::encodeName(dir.filePath("deep/er/config")).constData());
  wchar_t path[MAX_PATH];
  // With TRUE the missing parents are created as well: neither "deep" nor "deep/er" exists before
  // the call.
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, TRUE));
  EXPECT_TRUE(QFileInfo(dir.filePath("deep/er/config")).isDir());
  EXPECT_EQ(Mode(dir.filePath("deep/er/config")), mode_t{0700});
  // Both an unsupported folder number and a null buffer are refused.
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, 0x0005 /* CSIDL_PERSONAL */, FALSE));
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, nullptr, CSIDL_APPDATA, FALSE));
}

TEST(Files, PicturesAreWhereTheUserDirsSayElseInPictures) {
  QTemporaryDir dir;
  const QString home = dir.filePath("home");
  QDir().mkpath(home + "/.config");
  ScopedEnv homeEnv("HOME", QFile::encodeName(home).constData());
  // With the variable unset, the settings are looked up in the .config folder made above, where
  // the test later writes user-dirs.dirs.
  ScopedEnv xdgEnv("XDG_CONFIG_HOME", nullptr);
  wchar_t path[MAX_PATH] = L"unchanged";
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_MYPICTURES, FALSE));
  EXPECT_EQ(QString::fromWCharArray(path), home + "/Pictures");
  EXPECT_FALSE(QFileInfo::exists(home + "/Pictures")) << "FALSE: nothing is created";

  // The file that xdg-user-dir reads.
  QFile dirs(home + "/.config/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  dirs.close();
  // The second call must notice the file written since the first one. It expands $HOME in the
  // entry and, asked with TRUE, creates the folder.
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_MYPICTURES, TRUE));
  EXPECT_EQ(QString::fromWCharArray(path), home + "/Bilder");
  EXPECT_TRUE(QFileInfo(home + "/Bilder").isDir());
}

TEST(Files, ModuleFileNameIsTheExecutable) {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  EXPECT_EQ(QString::fromWCharArray(buffer, static_cast<int>(n)), exe);
  wchar_t small[5];
  SetLastError(0);
  // A buffer that is too small is filled with what fits and a null: 5 places hold 4 characters.
  // The return value is then the buffer's size, 5, not the number of characters copied.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), DWORD{5});
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  EXPECT_EQ(QString::fromWCharArray(small), exe.left(4));
}

TEST(Files, ALockFileIsHeldOnceWhateverThePathAndGoesWhenClosed) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/profile";
  const QString linked = dir.path() + "/linked";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::link(folder, linked));
  const std::wstring lock = W(folder + "/app.lock");
  const std::wstring sameByLink = W(linked + "/app.lock");
  const DWORD access = GENERIC_READ | GENERIC_WRITE;
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE;

  // Share mode 0 is what makes the file a lock: while this handle is open, no other open succeeds.
  // FILE_FLAG_DELETE_ON_CLOSE ties the file's life to the handle.
  const HANDLE held = CreateFileW(lock.c_str(), access, 0, nullptr, OPEN_ALWAYS, flags, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Mode(folder + "/app.lock"), 0600u);
  // Taken, whichever path leads to it.
  for (const std::wstring& path : {lock, sameByLink}) {
    EXPECT_EQ(CreateFileW(path.c_str(), access, 0, nullptr, OPEN_ALWAYS, flags, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
  EXPECT_TRUE(CloseHandle(held));
  EXPECT_FALSE(QFileInfo::exists(folder + "/app.lock"));  // nothing left behind

  // Opening again through the other path shows that closing released the lock itself and did not
  // merely remove the name.
  const HANDLE again =
      CreateFileW(sameByLink.c_str(), access, 0, nullptr, OPEN_ALWAYS, flags, nullptr);
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(again));

  // A folder that cannot take the file, and a symbolic link planted where the file goes.
  EXPECT_EQ(CreateFileW(W(dir.path() + "/missing/app.lock").c_str(), access, 0, nullptr,
                        OPEN_ALWAYS, flags, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The link's target does not exist. Following the link would create a file outside the folder,
  // so the open must fail and leave nothing at the target.
  ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere", folder + "/app.lock"));
  EXPECT_EQ(CreateFileW(lock.c_str(), access, 0, nullptr, OPEN_ALWAYS, flags, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/elsewhere"));
}

TEST(Files, NamedMutexesLiveInThePrivateRuntimeFolderAndGoWhenClosed) {
  QTemporaryDir runtime;
  ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  const HANDLE first = CreateMutexW(nullptr, FALSE, L"Orvenhal.test.mutex");
  ASSERT_NE(first, nullptr);
  // Success has to set the last error too, because a caller learns from ERROR_ALREADY_EXISTS, not
  // from the handle, whether the name was taken.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(QDir(runtime.path()).entryList(QDir::Files).size(), 1);
  const HANDLE second = CreateMutexW(nullptr, FALSE, L"Orvenhal.test.mutex");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(second);
  CloseHandle(first);
  // Checked only after both handles are closed, since they refer to the same named mutex.
  EXPECT_TRUE(QDir(runtime.path()).entryList(QDir::Files).isEmpty());
  qputenv("XDG_RUNTIME_DIR", saved);
}
