// Gives the memory a closed browser freed back to the system.
//
// The browser process allocates with the C library's malloc, in an arena per thread. Much of
// what a closed page's view, page and engine objects free stays in those arenas, in pieces
// malloc does not hand back by itself, so that each game played left the process bigger.
// Main thread only.
#pragma once

namespace cefqt {

// Trims the heap a moment after the call; calls in between make one trim.
void TrimHeapSoon();

}  // namespace cefqt
