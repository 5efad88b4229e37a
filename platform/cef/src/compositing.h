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

// True when the views must composite in software: OpenGL is only a software rasterizer, or
// there is no OpenGL at all (renderer empty; the window layer starts Qt without it on machines
// with no graphics device).
bool CompositeInSoftware(const std::string& renderer);

// GL_RENDERER of the context Qt WebEngine would share its textures with; empty when there is
// no usable OpenGL.
std::string OpenGlRenderer();

// Has the views composite in software when OpenGL is only a software rasterizer or missing,
// unless the user chose a scene-graph backend himself (QT_QUICK_BACKEND, QSG_RHI_BACKEND). A
// departure from the default is told in `notes`. `openGlPossible` is false when Qt was started
// without OpenGL, so that no context is asked for.
void ChooseCompositing(bool openGlPossible, std::vector<std::string>& notes);

}  // namespace cefqt
