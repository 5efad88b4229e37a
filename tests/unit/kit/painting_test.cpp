// What a skinned window draws, read back from the window's own rendering (QWidget::grab, which
// paints through WM_PAINT like the screen does).
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <win32_qt.h>

#include <gtest/gtest.h>

#include <memory>

#include "kit_test_support.h"

namespace {

using kit_test::SkinWindow;

class PaintingTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<SkinWindow>(L"good.xml");
    hwnd = window->CreateOn();
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override {
    if (HasFailure()) Grab().save("kit_painting_failure.png");
  }
  QImage Grab() {
    QImage image = win32::WidgetFromHwnd(hwnd)->grab().toImage();
    // Logical pixels in, device pixels out: scale back so the skin's coordinates apply.
    if (image.devicePixelRatio() != 1.0)
      image = image.scaled(image.size() / image.devicePixelRatio(), Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
    return image;
  }
  static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }
  // Pixels in a rectangle that are clearly lighter than the background behind them.
  static int LightPixels(const QImage& image, QRect rc) {
    int n = 0;
    for (int y = rc.top(); y <= rc.bottom(); ++y)
      for (int x = rc.left(); x <= rc.right(); ++x)
        if (qGray(image.pixel(x, y)) > 170) ++n;
    return n;
  }
  std::unique_ptr<SkinWindow> window;
  HWND hwnd = nullptr;
};

TEST_F(PaintingTest, BackgroundsImagesAndIconsAreDrawnWhereTheSkinPlacesThem) {
  const QImage image = Grab();
  ASSERT_EQ(image.width(), 400);
  ASSERT_EQ(image.height(), 300);
  struct Case {
    const char* what;
    int x, y;
    QRgb colour;
  } cases[] = {
      {"root background", 5, 100, 0xFF203040},
      {"title bar, between the title and minbtn", 301, 25, 0xFF305070},
      {"close button", 368, 2, 0xFFC03030},
      {"close button icon (SVG at 12 x 12)", 376, 10, 0xFFFFCC00},
      {"button with rounded border, inside", 40, 75, 0xFF2E7D32},
      {"rounded corner shows the container", 30, 60, 0xFF203040},
      {"disabled button", 175, 65, 0xFF808080},
      {"PNG image stretched", 60, 160, 0xFF3366CC},
      {"SVG image stretched: its square", 112, 132, 0xFFFFCC00},
      {"SVG image stretched: its cross", 142, 162, 0xFF000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(At(image, c.x, c.y), c.colour)
        << c.what << " at " << c.x << "," << c.y << ": " << std::hex << At(image, c.x, c.y);
}

TEST_F(PaintingTest, TextIsDrawnInItsColourWithItsAlignment) {
  const QImage image = Grab();
  // "ready", right and bottom aligned in the status line (0,276)-(394,298).
  EXPECT_GT(LightPixels(image, QRect(340, 276, 54, 22)), 20);
  EXPECT_EQ(LightPixels(image, QRect(0, 276, 300, 22)), 0);
  // The bold 16 px white title, left aligned after 8 px of padding.
  EXPECT_GT(LightPixels(image, QRect(8, 0, 100, 30)), 40);
  EXPECT_EQ(LightPixels(image, QRect(0, 0, 7, 30)), 0);
  EXPECT_EQ(LightPixels(image, QRect(200, 0, 95, 30)), 0);
}

TEST_F(PaintingTest, ButtonsShowTheirHotAndPushedColours) {
  const LPARAM ok = window->At(L"okbtn");
  EXPECT_EQ(At(Grab(), 40, 75), 0xFF2E7D32u);
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, ok);
  EXPECT_EQ(At(Grab(), 40, 75), 0xFF43A047u);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, ok);
  EXPECT_EQ(At(Grab(), 40, 75), 0xFF1B5E20u);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, window->At(L"picture"));
  EXPECT_EQ(At(Grab(), 40, 75), 0xFF2E7D32u);  // held but pointer elsewhere: normal
  SendMessageW(hwnd, WM_LBUTTONUP, 0, window->At(L"picture"));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(L"closebtn"));
  EXPECT_EQ(At(Grab(), 368, 2), 0xFFF04040u);
}

}  // namespace
