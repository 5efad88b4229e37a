// How the engine draws follows the OpenGL renderer: a graphics processor keeps the engine's
// defaults, a software rasterizer runs WebGL while the frames are composited in software, and
// without any OpenGL the views draw in software.
#include <gtest/gtest.h>

#include "compositing.h"

namespace {

using cefqt::Drawing;

TEST(Compositing, TheRendererDecidesHowTheEngineDraws) {
  const struct {
    const char* renderer;
    Drawing drawing;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", Drawing::kSoftwareGl},
      {"softpipe", Drawing::kSoftwareGl},
      {"Google SwiftShader", Drawing::kSoftwareGl},
      {"Mesa X11 Software Rasterizer", Drawing::kSoftwareGl},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Drawing::kGpu},
      // A hardware driver that names LLVM is still hardware.
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", Drawing::kGpu},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", Drawing::kGpu},
      {"", Drawing::kSoftware},  // no OpenGL at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cefqt::DrawingFor(c.renderer), c.drawing) << c.renderer;
    EXPECT_EQ(cefqt::IsSoftwareRenderer(c.renderer), c.drawing == Drawing::kSoftwareGl)
        << c.renderer;
  }
}

TEST(Compositing, OnlyASoftwareRasterizerGetsSwitchesOfItsOwn) {
  const std::vector<std::string> software = cefqt::SwitchesFor(Drawing::kSoftwareGl);
  EXPECT_EQ(software, (std::vector<std::string>{"--enable-webgl-software-rendering",
                                                "--disable-gpu-compositing"}));
  EXPECT_TRUE(cefqt::SwitchesFor(Drawing::kGpu).empty()) << "a GPU keeps Chromium's own rules";
  EXPECT_TRUE(cefqt::SwitchesFor(Drawing::kSoftware).empty());
}

}  // namespace
