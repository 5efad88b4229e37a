// How the engine draws follows the engine's version and the OpenGL renderer: a graphics
// processor keeps the engine's defaults, a software rasterizer runs WebGL while the frames are
// composited in software (told on 6.8 and later which OpenGL that is), and without any OpenGL
// the views draw in software.
#include <gtest/gtest.h>

#include "compositing.h"

namespace {

using cefqt::Device;

TEST(Compositing, TheRendererNamesTheDevice) {
  const struct {
    const char* renderer;
    Device device;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", Device::kSoftwareRasterizer},
      {"softpipe", Device::kSoftwareRasterizer},
      {"Google SwiftShader", Device::kSoftwareRasterizer},
      {"Mesa X11 Software Rasterizer", Device::kSoftwareRasterizer},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Device::kGpu},
      // A hardware driver that names LLVM is still hardware.
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", Device::kGpu},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", Device::kGpu},
      {"", Device::kNoOpenGl},
  };
  for (const auto& c : cases) EXPECT_EQ(cefqt::DeviceFor(c.renderer), c.device) << c.renderer;
}

TEST(Compositing, EngineVersionsAreRead) {
  const struct {
    const char* text;
    int major, minor;
  } cases[] = {{"6.4.2", 6, 4}, {"6.8.2", 6, 8}, {"6.10.0", 6, 10}, {"7.0", 7, 0},
               {"", 0, 0},      {"six", 0, 0},   {"6", 0, 0}};
  for (const auto& c : cases) {
    const cefqt::EngineVersion v = cefqt::ParseEngineVersion(c.text);
    EXPECT_EQ(v.major, c.major) << c.text;
    EXPECT_EQ(v.minor, c.minor) << c.text;
  }
}

// The set-up by engine version and device, as measured: Debian 12's 6.4 and Debian 13's 6.8 on
// Mesa's llvmpipe (the bench's figures in bench/README.md), and the versions between and after
// taking the nearest measured one below them.
TEST(Compositing, TheSetUpByEngineVersionAndDevice) {
  const std::vector<std::string> softwareOn64 = {"--enable-webgl-software-rendering",
                                                 "--disable-gpu-compositing"};
  const std::vector<std::string> softwareOn68 = {
      "--use-gl=desktop", "--enable-webgl-software-rendering", "--disable-gpu-compositing"};
  const struct {
    cefqt::EngineVersion engine;
    Device device;
    bool softwareSceneGraph;
    std::vector<std::string> switches;
  } cases[] = {
      {{6, 4}, Device::kGpu, false, {}},
      {{6, 8}, Device::kGpu, false, {}},
      {{6, 4}, Device::kNoOpenGl, true, {}},
      {{6, 8}, Device::kNoOpenGl, true, {}},
      {{6, 4}, Device::kSoftwareRasterizer, true, softwareOn64},
      {{6, 7}, Device::kSoftwareRasterizer, true, softwareOn64},
      {{6, 8}, Device::kSoftwareRasterizer, true, softwareOn68},
      {{6, 9}, Device::kSoftwareRasterizer, true, softwareOn68},
      {{7, 0}, Device::kSoftwareRasterizer, true, softwareOn68},
  };
  for (const auto& c : cases) {
    const cefqt::DrawingSetup setup = cefqt::SetupFor(c.engine, c.device);
    const std::string name = std::to_string(c.engine.major) + "." + std::to_string(c.engine.minor) +
                             " device " + std::to_string(static_cast<int>(c.device));
    EXPECT_EQ(setup.software_scene_graph, c.softwareSceneGraph) << name;
    EXPECT_EQ(setup.switches, c.switches) << name;
  }
}

}  // namespace
