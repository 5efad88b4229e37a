// The command line wWinMain gets: the arguments after the program name, quoted so that
// Windows' rules (CommandLineToArgvW) give back the same arguments. Pure; any thread.
#pragma once

#include <string>

namespace win32::detail {

std::wstring BuildCommandLine(int argc, const char* const* argv);

}  // namespace win32::detail
