// The compositing the engine was started with follows the display's OpenGL: on the tests'
// Xvfb, whose OpenGL is Mesa's software rasterizer, the views composite in software, as
// Chromium does there.
#include <QQuickWindow>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "compositing.h"

namespace {

TEST(EngineCompositing, FollowsWhetherOpenGlIsASoftwareRasterizer) {
  ASSERT_FALSE(qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) << "the user's choice would win";
  const std::string renderer = cefqt::OpenGlRenderer();
  ASSERT_FALSE(renderer.empty()) << "the display offers no OpenGL to decide on";
  EXPECT_TRUE(cefqt::IsSoftwareRenderer(renderer)) << "Xvfb's OpenGL was " << renderer;
  // The scene-graph backend by name: graphicsApi() keeps answering OpenGL in Qt 6.4 after the
  // software backend was chosen, while Qt WebEngine and the views go by this name.
  EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software")) << renderer;
}

}  // namespace
