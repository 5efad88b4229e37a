#include "game/placement.h"

#include <gtest/gtest.h>

TEST(Placement, GameWindowCentringUsesOnlyTheRightAndBottomEdges) {
  struct Case {
    RECT workArea;
    LONG x, y;
  } cases[] = {
      {{0, 0, 1920, 1080}, 240, 90},   // work area at the origin
      {{0, 28, 1920, 1080}, 240, 90},  // panel at the top: top edge not used
      {{64, 0, 1920, 1080}, 240, 90},  // panel at the left: left edge not used
      {{0, 0, 1920, 1052}, 240, 76},   // panel at the bottom
      {{0, 0, 1280, 800}, -80, -50},   // smaller than the window: negative edges
      {{0, 0, 1439, 899}, 0, 0},       // -1 / 2 truncates toward zero
  };
  for (const auto& c : cases) {
    const POINT p = placement::CenteredOrigin(c.workArea, 1440, 900);
    EXPECT_EQ(p.x, c.x) << c.workArea.left << "," << c.workArea.top;
    EXPECT_EQ(p.y, c.y) << c.workArea.left << "," << c.workArea.top;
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
