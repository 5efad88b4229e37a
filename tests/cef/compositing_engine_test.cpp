// How the engine was started to draw, on the tests' Xvfb, which has no graphics device and whose
// OpenGL is Mesa's software rasterizer: the views draw with the software scene graph while the
// engine's GPU code runs on that OpenGL, so pages get WebGL 1 and 2 that really draw, rendered by
// the rasterizer; and a page's sound may start without a click.
#include <QQuickWindow>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "compositing.h"
#include "engine_support.h"

namespace cef_test {
namespace {

TEST(EngineCompositing, ASoftwareRasterizerIsUsedFully) {
  ASSERT_FALSE(qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) << "the user's choice would win";
  const std::string renderer = cefqt::OpenGlRenderer();
  ASSERT_FALSE(renderer.empty()) << "the display offers no OpenGL to decide on";
  ASSERT_EQ(cefqt::DeviceFor(renderer), cefqt::Device::kSoftwareRasterizer)
      << "Xvfb's OpenGL was " << renderer;
  // Frames are composited in software, so the scene graph must be the software one. By name,
  // which Qt WebEngine goes by (graphicsApi() goes on naming the RHI's default).
  EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software")) << renderer;
}

class EnginePageTest : public BrowserTest {};

TEST_F(EnginePageTest, WebGlDrawsOnTheRasterizerAndSoundNeedsNoClick) {
  ASSERT_TRUE(Open(Site().Url("/pages/webgl.html")));
  ASSERT_TRUE(WaitForReport({{"page", "webgl"}}));
  const auto report = Reports({{"page", "webgl"}})[0].params;
  EXPECT_EQ(report.at("webgl"), "yes");
  EXPECT_EQ(report.at("webgl2"), "yes");
  // The clear colour (0, 0.5, 1) read back; 0.5 may round either way.
  for (const char* key : {"webgl_pixel", "webgl2_pixel"}) {
    const std::string pixel = report.at(key);
    EXPECT_TRUE(pixel == "0,128,255,255" || pixel == "0,127,255,255") << key << " " << pixel;
  }
  EXPECT_NE(report.at("renderer").find("llvmpipe"), std::string::npos) << report.at("renderer");
  EXPECT_EQ(report.at("audio"), "running") << "an AudioContext waited for a click";
}

}  // namespace
}  // namespace cef_test
