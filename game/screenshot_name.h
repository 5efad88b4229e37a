// The file names of the game's screenshots: the game's title with the local date and time, so
// that they sort by when they were taken, and a number when several fall in the same second.
#pragma once

#include <ctime>
#include <string>

// "Orvenhal 2026-12-18 23-05-12.png" for attempt 1, "Orvenhal 2026-12-18 23-05-12 (2).png" for
// attempt 2, and so on. No character that a file system or a shell treats specially.
std::wstring ScreenshotFileName(const std::tm& when, int attempt);
