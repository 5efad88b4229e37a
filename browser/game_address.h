// How the program recognises an address that starts the game.
#pragma once

#include <string_view>

// True when the URL is an http or https address that holds "client=2" or "client=3" anywhere
// (host, path, query and fragment alike), case-sensitively: the operator's pages mark their
// game addresses so. The scheme is matched in any letter case, as URLs allow.
bool IsGameAddress(std::wstring_view url);
