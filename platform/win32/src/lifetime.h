// Creating and destroying windows, and the layer's end. Main thread only.
#pragma once

#include "registry.h"

namespace win32::detail {

// Destroys every window still there without calling a window procedure (their objects may be
// gone by now), removes timers, tray icons and hotkeys and deletes the widgets. For main()
// after wWinMain has returned, while the QApplication still exists; also for test teardown.
void ShutDown();

}  // namespace win32::detail
