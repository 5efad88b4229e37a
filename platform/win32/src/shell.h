// Pieces of ShellExecuteW that tests look at on their own. Pure functions; any thread.
#pragma once

#include <QString>

namespace win32::detail {

// An absolute URL: a scheme of two or more letters, digits, '+', '-' or '.', starting with a
// letter, then ':'. One letter before ':' is a drive on Windows, never a scheme.
bool IsAbsoluteUrl(const QString& text);

}  // namespace win32::detail
