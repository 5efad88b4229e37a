#include "compositing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

namespace cefqt {

bool IsSoftwareRenderer(const std::string& renderer) {
  // Hardware drivers may name LLVM too (radeonsi: "AMD ... LLVM 15"); only these names are the
  // rasterizers that run on the CPU.
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

Drawing DrawingFor(const std::string& renderer) {
  if (renderer.empty()) return Drawing::kSoftware;
  return IsSoftwareRenderer(renderer) ? Drawing::kSoftwareGl : Drawing::kGpu;
}

std::vector<std::string> SwitchesFor(Drawing drawing) {
  if (drawing != Drawing::kSoftwareGl) return {};
  // Qt WebEngine's own switch: the GPU code runs on the rasterizer although the scene graph is
  // software (Qt adds --ignore-gpu-blocklist, without which Chromium refuses WebGL there). The
  // software scene graph can only draw bitmaps, so the compositing must stay in software: a GL
  // texture handed to it brings the program down.
  return {"--enable-webgl-software-rendering", "--disable-gpu-compositing"};
}

std::string OpenGlRenderer() {
  QOpenGLContext own;
  QOpenGLContext* context = QOpenGLContext::globalShareContext();
  if (context == nullptr) {
    if (!own.create()) return std::string();
    context = &own;
  }
  QOffscreenSurface surface;
  surface.setFormat(context->format());
  surface.create();
  if (!surface.isValid() || !context->makeCurrent(&surface)) return std::string();
  const GLubyte* text = context->functions()->glGetString(GL_RENDERER);
  std::string renderer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  context->doneCurrent();
  return renderer;
}

Drawing ChooseCompositing(bool openGlPossible, std::vector<std::string>& switches,
                          std::vector<std::string>& notes) {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
      qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
    return Drawing::kGpu;  // the user's choice; the engine's defaults with it
  }
  // Asking for a context where Qt has no OpenGL would only print Qt's complaint about it.
  const std::string renderer = openGlPossible ? OpenGlRenderer() : std::string();
  const Drawing drawing = DrawingFor(renderer);
  for (std::string& flag : SwitchesFor(drawing)) switches.push_back(std::move(flag));
  if (drawing == Drawing::kSoftware) {
    // Qt WebEngine sees the software scene graph and starts Chromium without its GPU code: the
    // frames arrive as bitmaps and are drawn with QPainter. With no OpenGL at all this is the
    // only way the views can draw.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    notes.push_back("no OpenGL here; the browser views draw in software, without WebGL");
  } else if (drawing == Drawing::kSoftwareGl) {
    // On a rasterizer that runs on the CPU every OpenGL pass costs CPU time. Frames composited
    // in software and drawn with QPainter, as without OpenGL, cost a fraction of compositing
    // them through the rasterizer and then through Qt's windows again; WebGL still renders on
    // the rasterizer and is read back into those frames.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    notes.push_back("OpenGL here is the software rasterizer \"" + renderer +
                    "\"; the views draw in software and WebGL runs on the rasterizer");
  }
  return drawing;
}

}  // namespace cefqt
