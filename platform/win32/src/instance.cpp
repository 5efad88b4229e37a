// The instance handle (it carries the process's arguments) and wWinMain's command line.
#include "command_line.h"
#include "instance.h"
#include "registry.h"

#include <win32_qt.h>

#include <QFile>
#include <QString>

#include <climits>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace win32::detail {
namespace {

// Keeps a copy of the arguments and the executable's path for each instance, found again by
// handle. CreateInstance fills a record under the mutex; ArgumentCount, Arguments and
// InstanceExecutable look it up through FindInstance. Records are added but not removed, which
// lets lookups hand out pointers into them. BuildCommandLine uses no record: it joins the
// arguments after argv[0] into one quoted wide string.
struct Instance {
  HINSTANCE handle = nullptr;
  std::vector<std::string> storage;  // owns the argument text
  std::vector<const char*> argv;     // NUL-terminated like main's argv
  std::string executable;
};

std::mutex g_instancesMutex;
std::deque<Instance>& Instances() {
  static std::deque<Instance> instances;  // stable addresses, never freed
  return instances;
}

const Instance* FindInstance(HINSTANCE handle) {
  std::lock_guard lock(g_instancesMutex);
  for (const Instance& instance : Instances()) {
    if (instance.handle == handle) return &instance;
  }
  return nullptr;
}

// One argument as CommandLineToArgvW reads it back: quotes when there is space or a quote,
// backslashes doubled only where they precede a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  // An empty argument takes the quoted path, since bare it would vanish from the line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Doubles the pending backslashes and adds one to escape the quote: one backslash before a
    // quote becomes three.
    if (c == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    backslashes = 0;
    line += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled too; otherwise the last
  // would escape it.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

std::string InstanceExecutable(HINSTANCE instance) {
  const Instance* found = FindInstance(instance);
  return found != nullptr ? found->executable : std::string();
}

std::wstring BuildCommandLine(int argc, const char* const* argv) {
  std::wstring line;
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    if (i > 1) line += L' ';
    AppendQuoted(line, QString::fromLocal8Bit(argv[i]).toStdWString());
  }
  return line;
}

}  // namespace win32::detail

using namespace win32::detail;

HINSTANCE win32::CreateInstance(int argc, char** argv) {
  std::lock_guard lock(g_instancesMutex);
  Instance& instance = Instances().emplace_back();
  instance.handle = reinterpret_cast<HINSTANCE>(NewHandleValue());
  for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i)
    instance.storage.emplace_back(argv[i]);
  // A second pass, because a growing storage moves its strings and would leave earlier c_str()
  // pointers dangling.
  for (const std::string& arg : instance.storage) instance.argv.push_back(arg.c_str());
  instance.argv.push_back(nullptr);
  char target[PATH_MAX + 1];
  // readlink writes no terminator, so n gives the length; on failure the path stays empty.
  const ssize_t n = ::readlink("/proc/self/exe", target, PATH_MAX);
  if (n > 0) instance.executable.assign(target, static_cast<size_t>(n));
  return instance.handle;
}

int win32::ArgumentCount(HINSTANCE instance) {
  const Instance* found = FindInstance(instance);
  return found != nullptr ? static_cast<int>(found->storage.size()) : 0;
}

const char* const* win32::Arguments(HINSTANCE instance) {
  const Instance* found = FindInstance(instance);
  return found != nullptr ? found->argv.data() : nullptr;
}
