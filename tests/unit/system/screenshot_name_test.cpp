/*
 * Pins the screenshot file name for one fixed time: zero-padded fields, then a bracketed suffix
 * for number 2 but none for 1.
 */
#include "game/screenshot_name.h"

#include <gtest/gtest.h>

TEST(ScreenshotName, DateAndTimeThenANumberForTheSameSecond) {
  std::tm when = {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 3;
  when.tm_sec = 7;
  EXPECT_EQ(ScreenshotFileName(when, 1), L"Orvenhal 2026-01-05 09-03-07.png");
  EXPECT_EQ(ScreenshotFileName(when, 2), L"Orvenhal 2026-01-05 09-03-07 (2).png");
}
