// Where the program keeps its browser profile (cache, cookies, local storage), and how the
// folders of such a path are made.
#pragma once

#include <string>

// The program's own data folder (not the application-data folder itself, whatever the name
// says: the name is the one callers have always used), below the user's application-data
// folder, ending in the path separator (for an account other than the first, its folder below
// that: common/account.h); empty when the application-data folder cannot be determined. Built on
// the first call and unchanged afterwards; any thread.
std::wstring GetAppDataFolder();

// Makes every level of `path` that does not exist yet. True when the whole path exists
// afterwards; false at the first level that can neither be found nor made, leaving the levels
// made so far in place. A null path gives false without touching the file system.
bool CreateDirectoryTree(const wchar_t* path);

// The data folder for a given application-data folder: the same rules as GetAppDataFolder,
// without the one-time lookup. Exposed for the tests.
std::wstring DataFolderBelow(const std::wstring& appDataRoot);
