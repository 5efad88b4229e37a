// One client at a time on a browser profile: the engine's profile is not made to be shared by
// two processes, and a second client would damage the first one's cookies and storage.
#pragma once

#include <string>

// True when this process may use the profile in `dataFolder` (it then holds it until it ends).
// Otherwise another client has it: that client's window is brought to the front, and the
// caller should end.
bool ClaimProfile(const std::wstring& dataFolder);
