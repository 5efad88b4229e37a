// Wide text helpers shared by the layer's functions. Any thread.
#pragma once

#include <windows.h>

#include <QString>

namespace win32::detail {

// At most maxChars characters of text, stopping at the first NUL; a null pointer gives "".
QString FromWideBounded(const WCHAR* text, size_t maxChars);

// Copies text into buffer as Windows does for GetWindowTextW: at most size - 1 characters and a
// terminating NUL. Returns the number of characters copied (0 when size is not positive).
int CopyToBuffer(const QString& text, LPWSTR buffer, int size);

}  // namespace win32::detail
