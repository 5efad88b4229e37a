#include "ui/launcher_scale.h"

#include <gtest/gtest.h>

TEST(LauncherScale, WholeFiftiethsThatFitTheWorkArea) {
  struct Case {
    SIZE layout;
    RECT area;
    double scale;
  };
  const Case cases[] = {
      {{1400, 900}, {0, 0, 1920, 1050}, 1.0},   // fits: drawn as it is, never larger
      {{1400, 900}, {0, 0, 1400, 900}, 1.0},    // exactly
      {{1400, 900}, {0, 0, 1280, 770}, 0.84},   // height decides: 770/900 = 0.855... -> 42/50
      {{1400, 900}, {0, 32, 1024, 800}, 0.72},  // width decides: 1024/1400 = 0.731... -> 36/50
      {{1400, 900}, {100, 0, 1500, 900}, 1.0},  // an area away from the origin
      {{1400, 900}, {0, 0, 20, 20}, 0.0},       // not even a fiftieth
      {{0, 900}, {0, 0, 800, 600}, 1.0},        // a window without a size is left alone
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FixedLayoutScale(c.layout, c.area), c.scale)
        << c.layout.cx << "x" << c.layout.cy << " in " << c.area.right - c.area.left << "x"
        << c.area.bottom - c.area.top;
  }
}
