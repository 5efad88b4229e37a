// The page reaches the screen: a browser put into a window of the window layer shows its page
// there, also in the order a launcher uses (the window is shown right after CreateBrowser, while
// the browser does not exist yet) and in an owned window under the window manager.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <win32_qt.h>

#include "engine_support.h"

namespace cef_test {
namespace {

// The colour of pages/colour.html.
constexpr QRgb kPageColour = qRgb(0, 128, 0);

enum class ShownWhen { kBeforeTheBrowserExists, kAfterCreated };

struct PaintCase {
  const char* name;
  bool owned;  // the browser's window is owned by another window, as the login page's is
  ShownWhen shown;
};

class PaintTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(PaintTest, ThePageIsOnTheScreen) {
  const PaintCase& c = GetParam();
  const size_t mark = Site().RequestCount();
  ParentWindow owner(900, 700);
  HWND window = owner.hwnd();
  if (c.owned) {
    // Hidden at first, like the launcher's page window, and shown by its owner later.
    window = CreateWindowExW(0, ParentWindow::kClassName, L"owned page window", WS_POPUP, 200, 150,
                             500, 400, owner.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefWindowInfo info;
  info.SetAsChild(window, RECT{0, 0, 500, 400});
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client.get(),
                                            CefString(Site().Url("/pages/colour.html")),
                                            CefBrowserSettings(), nullptr));
  if (c.shown == ShownWhen::kBeforeTheBrowserExists) ShowWindow(window, SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return !client->created.empty(); }));
  if (c.shown == ShownWhen::kAfterCreated) ShowWindow(window, SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return !Site().Reports({{"page", "colour"}}, mark).empty(); }));

  QWidget* view = win32::WidgetFromHwnd(client->created[0]->GetHost()->GetWindowHandle());
  ASSERT_NE(view, nullptr);
  QRgb seen = 0;
  const bool painted = WaitFor([&] {
    const QPoint centre = view->mapToGlobal(QPoint(250, 200));
    seen = QGuiApplication::primaryScreen()
               ->grabWindow(0, centre.x(), centre.y(), 1, 1)
               .toImage()
               .pixel(0, 0);
    return qRed(seen) == qRed(kPageColour) && qGreen(seen) == qGreen(kPageColour) &&
           qBlue(seen) == qBlue(kPageColour);
  });
  EXPECT_TRUE(painted) << "the screen shows " << std::hex << seen << " where the page is";

  if (c.owned) DestroyWindow(window);
  owner.Destroy();
  EXPECT_TRUE(WaitFor([&] { return client->created.empty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PaintTest,
    ::testing::Values(
        PaintCase{"ShownBeforeTheBrowserExists", false, ShownWhen::kBeforeTheBrowserExists},
        PaintCase{"OwnedShownBeforeTheBrowserExists", true, ShownWhen::kBeforeTheBrowserExists},
        PaintCase{"OwnedShownAfterCreated", true, ShownWhen::kAfterCreated}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cef_test
