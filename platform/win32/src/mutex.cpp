// Named mutexes, for one process at a time per name: a lock on a file of the user's own, which
// the system releases when the process ends, however it ends.
#include <windows.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct MutexObject {
  int fd = -1;
};

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    struct stat st = {};
    if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
  }
  const std::string folder = "/tmp/orvenhal-locks-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  return folder;
}

// The file name for a mutex name: any text may name a mutex, so the file is named by a hash.
std::string FileFor(LPCWSTR name) {
  const QByteArray utf8 = QString::fromWCharArray(name).toUtf8();
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (char c : utf8) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char file[64];
  std::snprintf(file, sizeof file, "/win32-mutex-%016llx.lock",
                static_cast<unsigned long long>(hash));
  return LockFolder() + file;
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
  auto* mutex = new MutexObject();
  if (name == nullptr || name[0] == L'\0') {
    SetLastError(ERROR_SUCCESS);
    return mutex;  // unnamed: nobody else can hold it
  }
  mutex->fd = open(FileFor(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (mutex->fd < 0) {
    delete mutex;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (flock(mutex->fd, LOCK_EX | LOCK_NB) != 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return mutex;
  }
  SetLastError(ERROR_SUCCESS);
  return mutex;
}

BOOL CloseHandle(HANDLE handle) {
  auto* mutex = static_cast<MutexObject*>(handle);
  if (mutex == nullptr) return FALSE;
  if (mutex->fd >= 0) close(mutex->fd);
  delete mutex;
  return TRUE;
}
