// What the program does with a page's request to open a new window.
#pragma once

#include <string_view>

// True when a pop-up's target may be handed to the user's web browser: only http and https
// addresses. Anything else (file:, javascript:, data:, a custom protocol handler, no address at
// all) would let a page open local files or start local programs, so it opens nothing.
bool IsOpenablePopupTarget(std::wstring_view url);
