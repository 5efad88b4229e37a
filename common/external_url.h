// Opens an address outside the program, with the desktop's default handler (on Windows the
// user's default browser). Used by the link buttons and for pop-ups. Main thread.
#pragma once

void OpenExternalUrl(const wchar_t* url);

// The publisher's link buttons that the launcher and the game window share: "officialbtn",
// "rechargebtn", "forumbtn" and "servicebtn" (forum and service open the site's root). Opens the
// button's page and returns true, or returns false for any other control name.
bool OpenPublisherLink(const wchar_t* controlName);
