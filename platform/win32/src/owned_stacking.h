// Owned windows stay above their owner, as Windows keeps them, whoever restacks the owner.
#pragma once

namespace win32::detail {

// From the first owned top-level window on: watches the window manager's stacking order and
// puts an owned window that ended up below its owner back directly above it. Main thread;
// does nothing without X11.
void KeepOwnedWindowsAboveOwners();

}  // namespace win32::detail
