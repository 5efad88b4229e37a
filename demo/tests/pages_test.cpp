// The demo site's pages in the real browser engine (Qt WebEngine, on Qt's offscreen platform):
// the login page fits its frame and leads to the game address, and the game reads that address,
// starts, pauses and follows the window, driven by real key events.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "site_process.h"

namespace {

using namespace std::chrono_literals;

constexpr int kTimeoutMs = 20000;

// Runs Qt's events until `done` holds or the deadline passes; returns whether it held.
bool WaitFor(const std::function<bool()>& done, int timeout_ms = kTimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeout_ms) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

class DemoPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    site_ =
        new SiteProcess({DEMO_SITE_EXECUTABLE, "--operator-port", "0", "--publisher-port", "0"});
    const std::string line = site_->WaitForLine(20s);
    std::smatch m;
    if (std::regex_search(line, m, std::regex(R"(operator (http://127\.0\.0\.1:\d+))")))
      operator_url_ = QString::fromStdString(m[1]);
  }
  static void TearDownTestSuite() {
    delete site_;
    site_ = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(operator_url_.isEmpty()) << "the demo site did not start";
    profile_ = std::make_unique<QWebEngineProfile>();  // off the record: nothing kept on disk
    view_ = std::make_unique<QWebEngineView>();
    view_->setPage(new QWebEnginePage(profile_.get(), view_.get()));
    connect_ = QObject::connect(view_->page(), &QWebEnginePage::loadFinished,
                                [this](bool ok) { loads_ += ok ? 1 : 0; });
  }
  void TearDown() override {
    QObject::disconnect(connect_);
    view_.reset();
    profile_.reset();
  }

  // Shows `path` of the operator's site at w x h and waits until it has loaded.
  void Open(const QString& path, int w, int h) {
    view_->resize(w, h);
    view_->show();
    const int before = loads_;
    view_->load(QUrl(operator_url_ + path));
    ASSERT_TRUE(WaitFor([&] { return loads_ > before; })) << path.toStdString();
  }

  QVariant Eval(const QString& script) {
    QVariant result;
    bool done = false;
    view_->page()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done; })) << script.toStdString();
    return result;
  }

  bool EvalBecomes(const QString& script, const QVariant& expected) {
    return WaitFor([&] { return Eval(script) == expected; });
  }

  // A key as the player types it: through the view's input widget, the way the engine gets
  // keys from the window system, so the page sees a trusted event.
  void Key(Qt::Key key, const QString& text = {}) {
    QWidget* input = view_->focusProxy() ? view_->focusProxy() : view_.get();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(input, &press);
    QApplication::sendEvent(input, &release);
  }

  static SiteProcess* site_;
  static QString operator_url_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<QWebEngineView> view_;
  QMetaObject::Connection connect_;
  int loads_ = 0;
};

SiteProcess* DemoPages::site_ = nullptr;
QString DemoPages::operator_url_;

TEST_F(DemoPages, TheLoginPageFitsItsFrameAndLeadsToTheGameAddressWithoutThePassword) {
  ASSERT_NO_FATAL_FAILURE(Open("/micro", 900, 650));
  EXPECT_EQ(Eval("document.documentElement.scrollWidth + 'x' + "
                 "document.documentElement.scrollHeight + ' ' + document.body.scrollWidth + 'x' + "
                 "document.body.scrollHeight")
                .toString(),
            "900x650 900x650");
  const int before = loads_;
  Eval(
      "document.querySelector('input[name=server][value=\"3\"]').closest('label').click();"
      "document.querySelector('input[name=account]').value = '  月影 ';"
      "document.querySelector('button.enter').click();");
  ASSERT_TRUE(WaitFor([&] { return loads_ > before; }));
  const QUrl url = view_->url();
  EXPECT_EQ(url.path(), "/game");
  // The client knows a game address by "client=2"; the operator's order of fields is kept.
  EXPECT_EQ(url.query(QUrl::FullyDecoded), "client=2&server=3&account=月影");
  EXPECT_FALSE(url.toString().contains("orvenhal")) << "the demo password must stay on the page";
}

TEST_F(DemoPages, TheGameShowsItsRealmAndAccountAndItsTitleNamesTheServer) {
  struct Case {
    QString query;
    QString title;
    QString realm;
    QString account;
  };
  const Case cases[] = {
      {"client=2&server=2&account=hero", "Orvenhal — 服务器 2", "二区 · 霜狼堡", "hero"},
      {"client=2&server=9&account=hero", "Orvenhal — 服务器 1", "一区 · 暗月城", "hero"},
      {"client=2", "Orvenhal — 服务器 1", "一区 · 暗月城", "游客"},
      // markup in the address is shown as text, never made part of the page
      {"client=2&server=3&account=%3Cb%3Ex%3C/b%3E", "Orvenhal — 服务器 3", "三区 · 星辉谷",
       "<b>x</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.toStdString());
    ASSERT_NO_FATAL_FAILURE(Open("/game?" + c.query, 800, 600));
    EXPECT_TRUE(WaitFor([&] { return view_->title() == c.title; })) << view_->title().toStdString();
    EXPECT_EQ(Eval("document.getElementById('realm').textContent").toString(), c.realm);
    EXPECT_EQ(Eval("document.getElementById('account').textContent").toString(), c.account);
    EXPECT_EQ(Eval("document.querySelectorAll('#account *').length").toInt(), 0);
  }
}

TEST_F(DemoPages, TheGameStartsAndPausesByKeyAndLeavesEscapeToTheClient) {
  ASSERT_NO_FATAL_FAILURE(Open("/game?client=2&server=1&account=hero", 800, 600));
  view_->setFocus();
  ASSERT_EQ(Eval("orvenhalGame.state").toString(), "ready");
  Key(Qt::Key_Return, "\r");
  EXPECT_TRUE(EvalBecomes("orvenhalGame.state", "playing"));
  // Escape is the client's key for leaving full-screen mode: the game neither pauses nor stops
  // the event from reaching the client.
  Eval(
      "window.escapeTaken = null; window.addEventListener('keydown', function (e) {"
      "  if (e.code === 'Escape') setTimeout(function () { window.escapeTaken = "
      "e.defaultPrevented; });"
      "}, true);");
  Key(Qt::Key_Escape);
  EXPECT_TRUE(EvalBecomes("window.escapeTaken", false));
  EXPECT_EQ(Eval("orvenhalGame.state").toString(), "playing");
  Key(Qt::Key_P, "p");
  EXPECT_TRUE(EvalBecomes("orvenhalGame.state", "paused"));
  EXPECT_TRUE(
      EvalBecomes("document.getElementById('overlay').classList.contains('hidden')", false));
  Key(Qt::Key_Space, " ");
  EXPECT_TRUE(EvalBecomes("orvenhalGame.state", "playing"));
}

TEST_F(DemoPages, TheGameFollowsTheWindowsSize) {
  ASSERT_NO_FATAL_FAILURE(Open("/game?client=2&server=1&account=hero", 800, 600));
  const QString size =
      "Math.round(document.getElementById('stage').width / devicePixelRatio) + 'x' + "
      "Math.round(document.getElementById('stage').height / devicePixelRatio)";
  EXPECT_TRUE(EvalBecomes(size, "800x600"));
  view_->resize(1435, 866);
  EXPECT_TRUE(EvalBecomes(size, "1435x866"));
  EXPECT_EQ(Eval("document.documentElement.scrollHeight").toInt(), 866);
}

}  // namespace

int main(int argc, char** argv) {
  // The engine keeps caches below the XDG folders even off the record: a private set, removed
  // afterwards, so the test leaves nothing behind.
  char pattern[] = "/tmp/orvenhal-pages-XXXXXX";
  const char* home = mkdtemp(pattern);
  if (!home) return 1;
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    setenv(var, home, 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Chromium's sandbox cannot run as root; users are not root, CI is.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return result;
}
