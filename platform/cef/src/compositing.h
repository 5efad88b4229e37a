// How the engine draws, chosen per engine version and graphics device: on the graphics
// processor through OpenGL; on a software OpenGL rasterizer (Mesa's llvmpipe, SwiftShader) with
// the GPU code on the rasterizer but the frames composited and drawn in software; or, with no
// OpenGL at all, with the engine's own software path.
//
// On a software rasterizer Chromium blocklists itself down to that software path: no WebGL, and
// canvas games crawl (a Phaser scene of 640 sprites at under 1 fps where Chromium draws 20).
// Compositing through the rasterizer as on a GPU gives WebGL and about 9 fps there, but every
// frame then passes through the rasterizer twice, once in Chromium and once in Qt's windows:
// seven times Chromium's CPU for a full-window animation, which still missed frames, hundreds of
// milliseconds more for each start and each game window, and pages left blank for seconds on two
// cores. The middle way keeps nearly all of the games' gain (the same scene at 8 fps, and WebGL
// that is faster than Chromium's own software WebGL) at the cost of the software path: the GPU code
// runs on the rasterizer for WebGL and the frames are composited in software.
//
// The switches that give that middle way differ between engine versions: Qt WebEngine 6.8 starts
// Chromium with the software scene graph as "--disable-gpu --use-gl=disabled" unless it is told
// which OpenGL to use, which leaves no WebGL and canvas games at 1-3 fps.
// Main thread only, after the QApplication exists and before the first profile or view.
#pragma once

#include <string>
#include <vector>

namespace cefqt {

// The Qt WebEngine version ("6.4.2" -> {6, 4}); {0, 0} when the text is not one.
struct EngineVersion {
  int major = 0;
  int minor = 0;
};
EngineVersion ParseEngineVersion(const std::string& text);
// The version of the Qt WebEngine this process runs with (not the one it was built against).
EngineVersion RunningEngineVersion();

// True when an OpenGL renderer string (GL_RENDERER) names a software rasterizer.
bool IsSoftwareRenderer(const std::string& renderer);

enum class Device {
  kGpu,                 // a graphics processor's OpenGL
  kSoftwareRasterizer,  // OpenGL, but on the CPU
  kNoOpenGl,            // renderer empty
};

Device DeviceFor(const std::string& renderer);

// What the views and Chromium are started with.
struct DrawingSetup {
  bool software_scene_graph = false;  // the views draw bitmaps with QPainter
  std::vector<std::string> switches;  // Chromium switches beyond the engine's defaults
};

DrawingSetup SetupFor(EngineVersion engine, Device device);

// GL_RENDERER of the context Qt WebEngine would share its textures with; empty when there is
// no usable OpenGL.
std::string OpenGlRenderer();

// Decides how the engine draws, unless the user chose a scene-graph backend himself
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND): selects the scene graph and appends the Chromium switches
// that way needs to `switches`. What it decided is told in `notes` where it is not the default.
// `openGlPossible` is false when Qt was started without OpenGL, so that no context is asked for.
Device ChooseCompositing(bool openGlPossible, std::vector<std::string>& switches,
                         std::vector<std::string>& notes);

}  // namespace cefqt
