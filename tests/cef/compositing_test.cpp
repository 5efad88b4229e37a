// Which OpenGL renderers count as software rasterizers, on which the views composite in
// software as Chromium itself does; without any OpenGL they composite in software too.
#include <gtest/gtest.h>

#include "compositing.h"

namespace {

TEST(Compositing, SoftwareRasterizersAreToldFromHardware) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"Mesa X11 Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      // A hardware driver that names LLVM is still hardware.
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
      {"", false},  // no OpenGL at all: no rasterizer, yet the views must composite in software
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cefqt::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    EXPECT_EQ(cefqt::CompositeInSoftware(c.renderer), c.software || !*c.renderer) << c.renderer;
  }
}

}  // namespace
