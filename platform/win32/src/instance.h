// What an instance handle carries, for the layer's own use. Any thread.
#pragma once

#include <windows.h>

#include <string>

namespace win32::detail {

// The executable the instance was made in (local encoding), or "" for an unknown handle.
std::string InstanceExecutable(HINSTANCE instance);

}  // namespace win32::detail
