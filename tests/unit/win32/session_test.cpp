// Which display server Qt is asked for: X11 even in a Wayland session, the user's other choices
// standing, nothing left behind for programs started later.
#include "session.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>

using win32::detail::X11EvenOnWayland;

namespace {

// Tells an unset variable (nullopt) from one set to nothing (an empty array), a difference that
// qgetenv alone does not show.
std::optional<QByteArray> Get(const char* name) {
  return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}

// Takes what Get returns, so a variable that was unset becomes unset again instead of empty.
void Set(const char* name, const std::optional<QByteArray>& value) {
  if (value) {
    qputenv(name, *value);
  } else {
    qunsetenv(name);
  }
}

// Keeps the variables of the test process as they were.
class SessionVariables : public ::testing::Test {
 protected:
  // GoogleTest calls this even after a fatal assertion in the test body.
  void TearDown() override {
    Set("QT_QPA_PLATFORM", platform_);
    Set("WAYLAND_DISPLAY", wayland_);
  }

 private:
  // Read while the fixture is constructed, before the test body changes anything.
  std::optional<QByteArray> platform_ = Get("QT_QPA_PLATFORM");
  std::optional<QByteArray> wayland_ = Get("WAYLAND_DISPLAY");
};

TEST_F(SessionVariables, WaylandSessionsGetX11AndTheSettingIsTakenBack) {
  const std::optional<QByteArray> none;
  // platform and wayland are the variables beforehand, during is QT_QPA_PLATFORM while the object
  // lives. "wayland;xcb" turns into "xcb" even with WAYLAND_DISPLAY unset, whereas "offscreen"
  // stays in a Wayland session.
  const struct {
    const char* what;
    std::optional<QByteArray> platform;
    std::optional<QByteArray> wayland;
    std::optional<QByteArray> during;
  } cases[] = {
      {"a Wayland session", none, QByteArray("wayland-0"), QByteArray("xcb")},
      {"an empty platform in a Wayland session", QByteArray(""), QByteArray("wayland-0"),
       QByteArray("xcb")},
      {"Wayland asked for", QByteArray("wayland"), QByteArray("wayland-0"), QByteArray("xcb")},
      {"Wayland first, X11 after", QByteArray("wayland;xcb"), none, QByteArray("xcb")},
      {"another platform named", QByteArray("offscreen"), QByteArray("wayland-0"),
       QByteArray("offscreen")},
      {"an X11 session", none, none, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set("QT_QPA_PLATFORM", c.platform);
    Set("WAYLAND_DISPLAY", c.wayland);
    {
      // The destructor still runs at the end of this block, after Restore, and must leave the
      // restored value alone.
      X11EvenOnWayland x11;
      EXPECT_EQ(Get("QT_QPA_PLATFORM"), c.during);
      x11.Restore();
      EXPECT_EQ(Get("QT_QPA_PLATFORM"), c.platform) << "programs started later inherit it";
    }
    { const X11EvenOnWayland x11; }
    // The second object never calls Restore, so here its destructor alone has to put the value
    // back.
    EXPECT_EQ(Get("QT_QPA_PLATFORM"), c.platform) << "taken back at destruction too";
  }
}

}  // namespace
