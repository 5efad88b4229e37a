// How the browser views are composited: with OpenGL, or in software. Chromium itself will not
// composite on a software OpenGL rasterizer (Mesa's llvmpipe, SwiftShader): there, every frame
// of an animated page would cost several cores of rasterizer threads in our process, for a
// lower frame rate than plain software compositing gives. The views follow the same rule.
// Main thread only, after the QApplication exists and before the first profile or view.
#pragma once

#include <string>
#include <vector>

namespace cefqt {

// True when an OpenGL renderer string (GL_RENDERER) names a software rasterizer.
bool IsSoftwareRenderer(const std::string& renderer);

// GL_RENDERER of the context Qt WebEngine would share its textures with; empty when there is
// no usable OpenGL.
std::string OpenGlRenderer();

// Has the views composite in software when OpenGL is only a software rasterizer, unless the
// user chose a scene-graph backend himself (QT_QUICK_BACKEND, QSG_RHI_BACKEND). A departure from
// the default is told in `notes`.
void ChooseCompositing(std::vector<std::string>& notes);

}  // namespace cefqt
