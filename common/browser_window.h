// How the program's windows make the browser they host: a child window of theirs at a given
// rectangle, with the page settings both browsers share.
#pragma once

#include <windows.h>

#include <cef_client.h>

#include <string>

// Asks the engine for a visible child browser of `parent` over `rect` (parent's client
// coordinates), served by `client`, on `url`. Until its page draws, and under a page that gives
// itself no background, the browser shows `background` (ARGB; the parent's skin colour, so that
// the page's place never flashes white while the page is on its way). Asynchronous: the
// client's OnAfterCreated tells when the browser exists. Main thread.
void CreateChildBrowser(HWND parent, const RECT& rect, CefRefPtr<CefClient> client,
                        const std::wstring& url, DWORD background);
