#include "common/data_folder.h"

#include <windows.h>

#include "common/account.h"
#include "settings.h"

std::wstring DataFolderBelow(const std::wstring& appDataRoot) {
  if (appDataRoot.empty()) return std::wstring();
  std::wstring folder = appDataRoot;
  if (folder.back() != settings::kPathSeparator) folder += settings::kPathSeparator;
  // A folder of our own: sharing the bare application-data root would mix the browser profile
  // with every other program's files.
  folder += settings::kDataFolderName;
  folder += settings::kPathSeparator;
  return folder;
}

std::wstring GetAppDataFolder() {
  // Looked up and built inside the static's initialisation, which the language runs exactly
  // once even when two threads call at the same time; afterwards it is only read.
  static const std::wstring folder = [] {
    WCHAR buffer[MAX_PATH] = {};
    std::wstring root;
    if (SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, FALSE)) root = buffer;
    const std::wstring folder = DataFolderBelow(root);
    // Another account of the player's keeps its own profile, lock and settings below it.
    return folder.empty() ? folder : folder + AccountSubfolder(CurrentAccount());
  }();
  return folder;
}

bool CreateDirectoryTree(const wchar_t* path) {
  if (path == nullptr) return false;
  const std::wstring full(path);
  for (size_t at = full.find(settings::kPathSeparator); at != std::wstring::npos;
       at = full.find(settings::kPathSeparator, at + 1)) {
    const std::wstring prefix = full.substr(0, at + 1);
    if (!PathFileExistsW(prefix.c_str()) && !CreateDirectoryW(prefix.c_str(), nullptr)) {
      return false;
    }
  }
  return PathFileExistsW(path) || CreateDirectoryW(path, nullptr);
}
