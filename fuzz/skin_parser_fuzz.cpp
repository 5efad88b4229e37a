// A skin file is outside input to the kit: whatever it holds, loading it gives a control tree
// or a clear error, never a crash.
#include <QGuiApplication>

#include <UIlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string g_dir;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  char pattern[] = "/tmp/orvenhal-skin-fuzz-XXXXXX";
  g_dir = mkdtemp(pattern);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = g_dir + "/Fuzz.xml";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  CPaintManagerUI manager;
  CDialogBuilder builder;
  const std::wstring widePath(path.begin(), path.end());
  CControlUI* root = builder.Create(widePath.c_str(), nullptr, &manager);
  if (root == nullptr && builder.GetError().IsEmpty()) std::abort();  // a failure must say why
  if (root != nullptr) manager.AttachDialog(root);  // the manager owns and frees it
  return 0;
}
