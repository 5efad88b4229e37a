// Whether Qt starts with OpenGL: only on a machine with a graphics device, and the setting that
// says so reaches no program started later.
#include "graphics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

using win32::detail::HasGraphicsDevice;
using win32::detail::OpenGlOnlyWithGraphicsDevice;

// Environment variables belong to the whole process, so the tests that touch this one run in the
// fixture below. Qt's xcb platform plugin reads it when it starts, and "none" turns its OpenGL
// integration off.
constexpr const char* kVariable = "QT_XCB_GL_INTEGRATION";

// A stand-in for /dev holding the given entries (folders end with '/').
class Devices {
 public:
  // The nodes are plain empty files, so a case that expects a device is met by names and places,
  // not by a real device file.
  explicit Devices(std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
      const QString path = dir_.filePath(QString::fromUtf8(entry));
      if (path.endsWith('/')) {
        QDir().mkpath(path);
      } else {
        // QFile does not create missing folders: "dri/card0" needs "dri" made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << entry;
      }
    }
  }
  std::string Root() const { return dir_.path().toStdString(); }

 private:
  // Removes the folder when destroyed, so Root() is good only while the object lives.
  QTemporaryDir dir_;
};

// Leaves the variable as it found it.
class GlIntegrationVariable : public ::testing::Test {
 protected:
  void SetUp() override {
    // qgetenv gives an empty array for both an unset and an empty variable; had_ keeps the two
    // apart so that TearDown can restore either.
    had_ = qEnvironmentVariableIsSet(kVariable);
    saved_ = qgetenv(kVariable);
    qunsetenv(kVariable);
  }
  void TearDown() override {
    if (had_) {
      qputenv(kVariable, saved_);
    } else {
      qunsetenv(kVariable);
    }
  }

 private:
  bool had_ = false;
  QByteArray saved_;
};

TEST(GraphicsDevice, DrmAndNvidiaNodesCountOthersDoNot) {
  const struct {
    std::initializer_list<const char*> entries;
    bool device;
  } cases[] = {
      {{}, false},
      {{"null", "tty0", "shm/"}, false},
      {{"dri/"}, false},  // the folder alone, no device in it
      {{"dri/card0"}, true},
      {{"dri/renderD128"}, true},
      {{"dri/by-path/"}, false},
      {{"nvidia0", "nvidiactl"}, true},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so no node carries over to the next.
    const Devices devices(c.entries);
    std::string listed;
    for (const char* entry : c.entries) listed += std::string(entry) + " ";
    EXPECT_EQ(HasGraphicsDevice(devices.Root()), c.device) << "[" << listed << "]";
  }
  // A root that does not exist counts as no device.
  EXPECT_FALSE(HasGraphicsDevice("/nonexistent/dev"));
}

TEST_F(GlIntegrationVariable, WithoutADeviceQtStartsWithoutOpenGlAndTheSettingIsTakenBack) {
  const Devices none({"null"});
  {
    OpenGlOnlyWithGraphicsDevice openGl(none.Root());
    EXPECT_TRUE(openGl.Disabled());
    EXPECT_EQ(qgetenv(kVariable), QByteArray("none"));
    openGl.Restore();
    EXPECT_FALSE(qEnvironmentVariableIsSet(kVariable)) << "programs started later inherit it";
    EXPECT_FALSE(openGl.Disabled());
  }
  {
    // Restore() is not called here: the destructor has to do it.
    const OpenGlOnlyWithGraphicsDevice openGl(none.Root());
    EXPECT_TRUE(qEnvironmentVariableIsSet(kVariable));
  }
  EXPECT_FALSE(qEnvironmentVariableIsSet(kVariable)) << "taken back at destruction too";
}

TEST_F(GlIntegrationVariable, WithADeviceOrTheUsersOwnSettingNothingChanges) {
  const Devices gpu({"dri/renderD128"});
  {
    const OpenGlOnlyWithGraphicsDevice openGl(gpu.Root());
    EXPECT_FALSE(openGl.Disabled());
    EXPECT_FALSE(qEnvironmentVariableIsSet(kVariable));
  }
  const Devices none({});
  // Set after the fixture cleared it, to play the user's own value. With no device "none" would
  // otherwise be written; here the value must stay, and Restore() must not unset it.
  qputenv(kVariable, QByteArray("glx"));
  {
    OpenGlOnlyWithGraphicsDevice openGl(none.Root());
    EXPECT_FALSE(openGl.Disabled());
    openGl.Restore();
  }
  EXPECT_EQ(qgetenv(kVariable), QByteArray("glx")) << "the user's setting stands";
}

}  // namespace
