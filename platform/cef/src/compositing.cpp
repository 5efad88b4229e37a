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

bool CompositeInSoftware(const std::string& renderer) {
  return renderer.empty() || IsSoftwareRenderer(renderer);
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

void ChooseCompositing(bool openGlPossible, std::vector<std::string>& notes) {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
      qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
    return;
  }
  // Asking for a context where Qt has no OpenGL would only print Qt's complaint about it.
  const std::string renderer = openGlPossible ? OpenGlRenderer() : std::string();
  if (!CompositeInSoftware(renderer)) return;
  // Qt WebEngine sees the software scene graph and starts Chromium without GPU compositing: the
  // frames arrive as bitmaps and are drawn with QPainter, with no OpenGL work on our side. With
  // no OpenGL at all this is the only way the views can draw.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  notes.push_back(renderer.empty()
                      ? std::string("no OpenGL here; the browser views composite in software")
                      : "OpenGL here is the software rasterizer \"" + renderer +
                            "\"; the browser views composite in software");
}

}  // namespace cefqt
