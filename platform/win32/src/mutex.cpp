// Named mutexes and lock files: a lock on a file of the user's own, which the system releases
// when the process ends, however it ends. The file itself goes when its handle is closed or
// the process ends normally; one left by a crash is found unlocked and used again.
#include <windows.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include <win32_qt.h>

namespace {

struct KernelObject {
  int fd = -1;
  std::string unlinkPath;  // removed when the handle closes or the process ends
};

std::mutex g_openLock;
std::set<KernelObject*>& OpenObjects() {
  static auto* objects = new std::set<KernelObject*>;  // outlives the static destructors
  return *objects;
}

void RemoveFilesAtExit() {
  std::lock_guard<std::mutex> lock(g_openLock);
  // Still locked while it is removed: a process that opened it meanwhile finds it gone (below)
  // and makes a fresh one.
  for (KernelObject* object : OpenObjects()) {
    if (!object->unlinkPath.empty()) unlink(object->unlinkPath.c_str());
  }
}

void Track(KernelObject* object) {
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit(RemoveFilesAtExit); });
  std::lock_guard<std::mutex> lock(g_openLock);
  OpenObjects().insert(object);
}

bool PrivateFolder(const char* path) {
  struct stat st = {};
  return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

// The session's runtime folder when it is the user's alone, else a folder of our own in /tmp
// that must be ours and private (another user could have made it first).
std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && PrivateFolder(runtime)) return runtime;
  const std::string folder = "/tmp/win32-locks-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  return PrivateFolder(folder.c_str()) ? folder : std::string();
}

// The file name for a mutex name: any text may name a mutex, so the file is named by a hash.
std::string FileFor(LPCWSTR name) {
  const std::string folder = LockFolder();
  if (folder.empty()) return std::string();
  const QByteArray utf8 = QString::fromWCharArray(name).toUtf8();
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (char c : utf8) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char file[64];
  std::snprintf(file, sizeof file, "/win32-mutex-%016llx.lock",
                static_cast<unsigned long long>(hash));
  return folder + file;
}

DWORD ErrorFor(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case EWOULDBLOCK:
      return ERROR_SHARING_VIOLATION;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

// Opens `path` and locks it; -1 with errno set otherwise. A lock taken on a file that its last
// holder removed in the meantime counts for nothing, so the open is tried again.
int OpenLocked(const std::string& path, int flags, int lockKind) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (flock(fd, lockKind | LOCK_NB) != 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return -1;
    }
    struct stat held = {}, named = {};
    if (fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return fd;
    }
    close(fd);
    if ((flags & O_CREAT) == 0) {
      errno = ENOENT;
      return -1;
    }
  }
  errno = EWOULDBLOCK;
  return -1;
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
  auto* mutex = new KernelObject();
  if (name == nullptr || name[0] == L'\0') {
    SetLastError(ERROR_SUCCESS);
    return mutex;  // unnamed: nobody else can hold it
  }
  const std::string path = FileFor(name);
  if (path.empty()) {
    delete mutex;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  mutex->fd = OpenLocked(path, O_RDWR | O_CREAT, LOCK_EX);
  if (mutex->fd < 0) {
    if (errno != EWOULDBLOCK) {
      delete mutex;
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    SetLastError(ERROR_ALREADY_EXISTS);  // someone else holds it; this handle holds nothing
    return mutex;
  }
  mutex->unlinkPath = path;
  Track(mutex);
  SetLastError(ERROR_SUCCESS);
  return mutex;
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  if (fileName == nullptr || fileName[0] == L'\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int flags = (desiredAccess & GENERIC_WRITE) != 0 ? O_RDWR : O_RDONLY;
  switch (creationDisposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      flags |= O_TRUNC;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  const std::string path = QFile::encodeName(win32::FromWide(fileName)).toStdString();
  // Files opened to be shared take a shared lock, so that only an open for oneself conflicts.
  const int fd = OpenLocked(path, flags, shareMode == 0 ? LOCK_EX : LOCK_SH);
  if (fd < 0) {
    SetLastError(ErrorFor(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto* file = new KernelObject();
  file->fd = fd;
  if ((flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0) file->unlinkPath = path;
  Track(file);
  SetLastError(ERROR_SUCCESS);
  return file;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPVOID overlapped) {
  auto* object = static_cast<KernelObject*>(handle);
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (object == nullptr || handle == INVALID_HANDLE_VALUE || overlapped != nullptr ||
      (buffer == nullptr && bytesToWrite > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const char* at = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < bytesToWrite) {
    const ssize_t n = write(object->fd, at + done, bytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(ErrorFor(errno));
      if (bytesWritten != nullptr) *bytesWritten = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten != nullptr) *bytesWritten = done;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  auto* object = static_cast<KernelObject*>(handle);
  if (object == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  {
    std::lock_guard<std::mutex> lock(g_openLock);
    OpenObjects().erase(object);
  }
  if (!object->unlinkPath.empty()) unlink(object->unlinkPath.c_str());
  if (object->fd >= 0) close(object->fd);
  delete object;
  return TRUE;
}
