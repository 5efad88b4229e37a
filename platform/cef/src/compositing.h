// How the engine draws: on the graphics processor through OpenGL, on a software OpenGL
// rasterizer (Mesa's llvmpipe, SwiftShader) the same way, or, with no OpenGL at all, with the
// engine's own software path.
//
// On a software rasterizer Chromium blocklists itself down to that software path: canvas drawn
// on the CPU by Skia and handed over as bitmaps, and no WebGL. Measured on such a machine with a
// page drawing 600 rotated images per frame, that path gives 2-3 fps where drawing through the
// rasterizer (the blocklist ignored, canvas rasterized by the GPU code) is as fast as Chromium
// itself on the same page, and WebGL works: game engines pick it and run faster than in
// Chromium's own software WebGL. The price is compositing on the CPU: a full-screen animation
// that the software path draws at 60 fps gets about half that, with more CPU, and the start
// loads the rasterizer. Games are what this program is for, so the views use OpenGL whenever
// there is one, and on a software rasterizer the engine is told to use it fully.
// Main thread only, after the QApplication exists and before the first profile or view.
#pragma once

#include <string>
#include <vector>

namespace cefqt {

// True when an OpenGL renderer string (GL_RENDERER) names a software rasterizer.
bool IsSoftwareRenderer(const std::string& renderer);

enum class Drawing {
  kGpu,         // a graphics processor's OpenGL: the engine's defaults
  kSoftwareGl,  // a software rasterizer: OpenGL all the same, with the engine's blocklist off
  kSoftware,    // no OpenGL at all (renderer empty): the software scene graph
};

Drawing DrawingFor(const std::string& renderer);

// The Chromium switches a way of drawing needs beyond the engine's defaults.
std::vector<std::string> SwitchesFor(Drawing drawing);

// GL_RENDERER of the context Qt WebEngine would share its textures with; empty when there is
// no usable OpenGL.
std::string OpenGlRenderer();

// Decides how the engine draws, unless the user chose a scene-graph backend himself
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND): selects the scene graph and appends the Chromium switches
// that way needs to `switches`. What it decided is told in `notes` where it is not the default.
// `openGlPossible` is false when Qt was started without OpenGL, so that no context is asked for.
Drawing ChooseCompositing(bool openGlPossible, std::vector<std::string>& switches,
                          std::vector<std::string>& notes);

}  // namespace cefqt
