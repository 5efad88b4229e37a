// The page shown in place of a page whose renderer process died: says what happened and
// offers the way back to where the player was.
#pragma once

#include <string>

// UTF-8 HTML for a page that was at `url` (escaped; a link back to it, unless it is empty).
std::string ComposeStoppedPage(const std::wstring& url);
