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
  // The blocklist is what turns GPU compositing, GPU rasterization and WebGL off on a software
  // rasterizer; rasterization stays off for it unless asked for.
  return {"--ignore-gpu-blocklist", "--enable-gpu-rasterization"};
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
    // Qt WebEngine sees the software scene graph and starts Chromium without GPU compositing:
    // the frames arrive as bitmaps and are drawn with QPainter. With no OpenGL at all this is
    // the only way the views can draw.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    notes.push_back("no OpenGL here; the browser views draw in software, without WebGL");
  } else if (drawing == Drawing::kSoftwareGl) {
    notes.push_back("OpenGL here is the software rasterizer \"" + renderer +
                    "\"; the engine draws and runs WebGL on it");
  }
  return drawing;
}

}  // namespace cefqt
