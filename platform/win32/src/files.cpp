// Folders and files: SHGetSpecialFolderPathW, PathFileExistsW, GetFileAttributesW,
// CreateDirectoryW, GetModuleFileNameW. Any thread.
#include "instance.h"
#include "text.h"

#include <win32_qt.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32::detail;

namespace {

constexpr int kCsidlFlagCreate = 0x8000;
constexpr int kCsidlMask = 0x00FF;
constexpr mode_t kPrivateFolder = 0700;

QByteArray LocalPath(LPCWSTR path) { return QFile::encodeName(win32::FromWide(path)); }

// The roaming application data of Windows is, on Linux, the user's configuration folder.
QString ConfigHome() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty() && QDir::isAbsolutePath(home)) return QDir::cleanPath(home + "/.config");
  return QString();
}

// The player's pictures folder: what `xdg-user-dir PICTURES` names (the XDG_PICTURES_DIR of
// user-dirs.dirs, which Qt reads the same way), else ~/Pictures.
QString PicturesHome() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return !folder.isEmpty() && QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QString();
}

bool MakePrivateDirectory(const QByteArray& path, DWORD* error) {
  if (::mkdir(path.constData(), kPrivateFolder) != 0) {
    switch (errno) {
      case EEXIST:
        *error = ERROR_ALREADY_EXISTS;
        break;
      case ENOENT:
      case ENOTDIR:
      case ENAMETOOLONG:
        *error = ERROR_PATH_NOT_FOUND;
        break;
      default:
        *error = ERROR_ACCESS_DENIED;
        break;
    }
    return false;
  }
  // Exactly 0700 whatever the umask: the folder is the user's alone, as a Windows profile is.
  ::chmod(path.constData(), kPrivateFolder);
  return true;
}

}  // namespace

BOOL SHGetSpecialFolderPathW(HWND hwnd, LPWSTR path, int csidl, BOOL create) {
  (void)hwnd;
  const int which = csidl & kCsidlMask;
  if (path == nullptr || (which != CSIDL_APPDATA && which != CSIDL_MYPICTURES)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const QString folder = which == CSIDL_MYPICTURES ? PicturesHome() : ConfigHome();
  const std::wstring wide = folder.toStdWString();
  if (folder.isEmpty() || wide.size() >= MAX_PATH) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (create || (csidl & kCsidlFlagCreate)) {
    // Each missing level is made as CreateDirectoryW makes folders: private to the user.
    QString sofar;
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
      sofar += u'/' + part;
      DWORD error = 0;
      if (!QFileInfo::exists(sofar) && !MakePrivateDirectory(QFile::encodeName(sofar), &error)) {
        SetLastError(error);
        return FALSE;
      }
    }
  }
  CopyToBuffer(folder, path, MAX_PATH);
  return TRUE;
}

BOOL PathFileExistsW(LPCWSTR path) {
  if (path == nullptr || path[0] == L'\0') return FALSE;
  struct stat info {};
  if (::stat(LocalPath(path).constData(), &info) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  struct stat info {};
  if (path == nullptr || path[0] == L'\0' || ::lstat(LocalPath(path).constData(), &info) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISLNK(info.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
  return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
  (void)security;  // the folder is private to the user; no other access is offered
  if (path == nullptr || path[0] == L'\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  DWORD error = 0;
  if (!MakePrivateDirectory(LocalPath(path), &error)) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  // One module, the executable; its instance handle carries the path it was started from.
  std::string local = InstanceExecutable(module);
  if (local.empty()) {
    char target[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", target, PATH_MAX);
    if (n <= 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
    local.assign(target, static_cast<size_t>(n));
  }
  const std::wstring path = QFile::decodeName(QByteArray::fromStdString(local)).toStdWString();
  if (buffer == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const int copied = CopyToBuffer(QString::fromStdWString(path), buffer, static_cast<int>(size));
  if (path.size() >= size) {
    // Truncated, as Windows does it: the whole buffer is used and the count is its size.
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(copied);
}
