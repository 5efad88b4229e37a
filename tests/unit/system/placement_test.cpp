#include "game/placement.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

bool Inside(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

}  // namespace

TEST(Placement, TheGameWindowIsCentredOnTheWorkAreaWherePanelsLeaveIt) {
  const RECT areas[] = {
      {0, 0, 1920, 1080},     // no panel
      {0, 27, 1920, 1080},    // a panel at the top (Xfce's)
      {0, 0, 1920, 1036},     // at the bottom
      {64, 0, 1920, 1080},    // on the left
      {0, 0, 1760, 1080},     // on the right
      {48, 32, 1872, 1044},   // on every side
      {1920, 0, 3840, 1080},  // the primary monitor right of another
      {0, 0, 1441, 901},      // an odd pixel left over
  };
  for (const RECT& area : areas) {
    const RECT rc = placement::CenteredWindowRect(area, 1440, 900);
    SCOPED_TRACE(testing::Message()
                 << area.left << "," << area.top << "-" << area.right << "," << area.bottom);
    EXPECT_EQ(Width(rc), 1440);
    EXPECT_EQ(Height(rc), 900);
    EXPECT_TRUE(Inside(rc, area));
    // As much room on either side, to the pixel that does not halve.
    EXPECT_LE(std::abs((rc.left - area.left) - (area.right - rc.right)), 1);
    EXPECT_LE(std::abs((rc.top - area.top) - (area.bottom - rc.bottom)), 1);
  }
}

TEST(Placement, OnAWorkAreaSmallerThanTheWindowTheWindowTakesTheWorkArea) {
  struct Case {
    RECT area;
    RECT expected;
  } cases[] = {
      {{0, 27, 1366, 768}, {0, 27, 1366, 768}},        // smaller both ways, a top panel
      {{0, 0, 1280, 1024}, {0, 62, 1280, 962}},        // narrower only: still centred upright
      {{64, 0, 1920, 800}, {272, 0, 1712, 800}},       // lower only, a left panel
      {{1920, 28, 3200, 800}, {1920, 28, 3200, 800}},  // on a monitor away from the origin
  };
  for (const auto& c : cases) {
    const RECT rc = placement::CenteredWindowRect(c.area, 1440, 900);
    EXPECT_EQ(rc.left, c.expected.left) << c.area.left << "," << c.area.top;
    EXPECT_EQ(rc.top, c.expected.top) << c.area.left << "," << c.area.top;
    EXPECT_EQ(rc.right, c.expected.right) << c.area.left << "," << c.area.top;
    EXPECT_EQ(rc.bottom, c.expected.bottom) << c.area.left << "," << c.area.top;
  }
}

TEST(Placement, FittingKeepsAWindowThatFitsAndBringsBackOneThatStraysOff) {
  const RECT area{0, 27, 1920, 1080};
  struct Case {
    RECT wanted, expected;
  } cases[] = {
      {{100, 200, 900, 800}, {100, 200, 900, 800}},        // fits: where it was meant to go
      {{-300, 200, 500, 800}, {0, 200, 800, 800}},         // off the left edge
      {{1500, 900, 2300, 1500}, {1120, 480, 1920, 1080}},  // off the bottom right
      {{100, 0, 900, 600}, {100, 27, 900, 627}},           // under the top panel
      {{-50, -50, 2500, 1500}, {0, 27, 1920, 1080}},       // larger than the area
  };
  for (const auto& c : cases) {
    const RECT rc = placement::FitToWorkArea(c.wanted, area);
    EXPECT_EQ(rc.left, c.expected.left) << c.wanted.left << "," << c.wanted.top;
    EXPECT_EQ(rc.top, c.expected.top) << c.wanted.left << "," << c.wanted.top;
    EXPECT_EQ(rc.right, c.expected.right) << c.wanted.left << "," << c.wanted.top;
    EXPECT_EQ(rc.bottom, c.expected.bottom) << c.wanted.left << "," << c.wanted.top;
  }
}

TEST(Placement, FullScreenNormalPositionCoversTheScreenFromTheOrigin) {
  // A placement's rectangle is relative to the work area; converted back it must be exactly
  // the screen, wherever the panel is.
  const RECT areas[] = {{0, 0, 1920, 1080}, {0, 28, 1920, 1080}, {64, 0, 1920, 1080}};
  for (const RECT& wa : areas) {
    const RECT rc = placement::FullScreenNormalPosition(wa, 1920, 1080);
    EXPECT_EQ(rc.left + wa.left, 0);
    EXPECT_EQ(rc.top + wa.top, 0);
    EXPECT_EQ(rc.right + wa.left, 1920);
    EXPECT_EQ(rc.bottom + wa.top, 1080);
  }
}

TEST(Placement, BarPositions) {
  EXPECT_EQ(placement::BarOpeningOrigin(1920).x, 855);
  EXPECT_EQ(placement::BarOpeningOrigin(1921).x, 855);
  EXPECT_EQ(placement::BarOpeningOrigin(1920).y, 0);

  struct Case {
    LONG right;
    int dy;
    RECT expected;
  } cases[] = {
      {1920, placement::kBarHiddenOffset, {855, -33, 1065, 1}},
      {1920, placement::kBarShownOffset, {855, -1, 1065, 33}},
      {1760, placement::kBarHiddenOffset, {775, -33, 985, 1}},  // panel on the right
      {1921, placement::kBarShownOffset, {855, -1, 1065, 33}},  // odd width truncates
      {150, placement::kBarShownOffset, {-90, -1, 120, 33}},    // narrower than the bar
  };
  for (const auto& c : cases) {
    const RECT rc = placement::BarRect(c.right, c.dy);
    EXPECT_EQ(rc.left, c.expected.left) << c.right;
    EXPECT_EQ(rc.top, c.expected.top) << c.right;
    EXPECT_EQ(rc.right, c.expected.right) << c.right;
    EXPECT_EQ(rc.bottom, c.expected.bottom) << c.right;
  }
}
