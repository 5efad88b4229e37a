// The engine under the browser interface, for a program's version text: the Qt WebEngine it
// runs with and that engine's Chromium, e.g. "Qt WebEngine 6.4.2 (Chromium 102.0.5005.177,
// security patches of Chromium 114.0.5735.133)". Any thread, before CefInitialize too; needs no
// display.
#pragma once

#include <string>

std::string CefEngineVersionText();
