// How the program recognises an address that starts the game.
#pragma once

#include <string_view>

// True when the URL holds "client=2" or "client=3" anywhere (scheme, host, path, query and
// fragment alike), case-sensitively: the operator's pages mark their game addresses so.
bool IsGameAddress(std::wstring_view url);
