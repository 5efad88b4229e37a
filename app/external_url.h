// Opens an address outside the program: the desktop's default handler first, "iexplore" if
// that fails. Used by the launcher's and the game window's link buttons. Main thread.
#pragma once

void OpenExternalUrl(const wchar_t* url);

// The publisher's link buttons that the launcher and the game window share: "officialbtn",
// "rechargebtn", "forumbtn" and "servicebtn" (forum and service open the site's root). Opens the
// button's page and returns true, or returns false for any other control name.
bool OpenPublisherLink(const wchar_t* controlName);
