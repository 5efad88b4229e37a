// A browser's view saved as a picture, and the HTTP cache emptied, against the real engine.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cef_request_context.h>

#include "engine_support.h"

namespace cef_test {
namespace {

class CaptureTest : public BrowserTest {};

TEST_F(CaptureTest, TheViewIsSavedAtItsSizeAndNoFileIsReplaced) {
  browser_ = Open(Site().Url("/pages/colour.html"), 0, 0, 500, 300);
  ASSERT_TRUE(WaitForReport({{"page", "colour"}}));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The page may reach the view a moment after it reported; each try takes a name of its own.
  int attempt = 0, width = 0, height = 0;
  QString path;
  const bool painted = WaitFor([&] {
    path = dir.filePath(QStringLiteral("shot-%1.png").arg(++attempt));
    if (!browser_->GetHost()->SaveViewAsPng(CefString(path.toStdString()), &width, &height)) {
      return false;
    }
    const QImage image(path);
    return !image.isNull() && image.pixel(250, 150) == qRgb(0, 128, 0);
  });
  ASSERT_TRUE(painted) << "the page's colour never reached the saved picture";
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 300);
  const QImage image(path);
  EXPECT_EQ(image.size(), QSize(500, 300));

  QFile existing(dir.filePath(QStringLiteral("taken.png")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("the player's own file");
  existing.close();
  EXPECT_FALSE(browser_->GetHost()->SaveViewAsPng(CefString(existing.fileName().toStdString()),
                                                  nullptr, nullptr));
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), QByteArray("the player's own file"));
}

class Done : public CefCompletionCallback {
 public:
  void OnComplete() override { ++calls; }
  int calls = 0;

 private:
  IMPLEMENT_REFCOUNTING(Done);
};

class CacheTest : public BrowserTest {
 protected:
  // Loads the page once more and waits until it has reported `loads` times in this test.
  void LoadAgain(size_t loads) {
    browser_->GetMainFrame()->LoadURL(CefString(Site().Url("/pages/cached.html")));
    ASSERT_TRUE(WaitFor([&] { return Reports({{"page", "cached"}}).size() == loads; }));
  }
};

TEST_F(CacheTest, AnEmptiedCacheFetchesTheFileAgainAndSaysWhenItIsEmpty) {
  browser_ = Open(Site().Url("/pages/cached.html"));
  ASSERT_TRUE(WaitFor([&] { return Reports({{"page", "cached"}}).size() == 1; }));
  LoadAgain(2);
  ASSERT_EQ(RequestsFor("/cached.css").size(), 1u) << "the style sheet was kept in the cache";

  CefRefPtr<Done> done = new Done;
  ASSERT_TRUE(CefRequestContext::GetGlobalContext()->ClearHttpCache(done.get()));
  ASSERT_TRUE(WaitFor([&] { return done->calls == 1; }));
  LoadAgain(3);
  EXPECT_EQ(RequestsFor("/cached.css").size(), 2u);
  EXPECT_EQ(done->calls, 1) << "told once";
}

}  // namespace
}  // namespace cef_test
