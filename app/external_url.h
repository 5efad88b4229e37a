// Opens an address outside the program: the desktop's default handler first, "iexplore" if
// that fails. Used by the launcher's and the game window's link buttons. Main thread.
#pragma once

void OpenExternalUrl(const wchar_t* url);
