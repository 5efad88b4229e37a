#include "compositing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <cstdio>

namespace cefqt {

EngineVersion ParseEngineVersion(const std::string& text) {
  EngineVersion version;
  int major = 0;
  int minor = 0;
  if (std::sscanf(text.c_str(), "%d.%d", &major, &minor) == 2 && major > 0 && minor >= 0) {
    version.major = major;
    version.minor = minor;
  }
  return version;
}

EngineVersion RunningEngineVersion() { return ParseEngineVersion(qWebEngineVersion()); }

bool IsSoftwareRenderer(const std::string& renderer) {
  // Hardware drivers may name LLVM too (radeonsi: "AMD ... LLVM 15"); only these names are the
  // rasterizers that run on the CPU.
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

Device DeviceFor(const std::string& renderer) {
  if (renderer.empty()) return Device::kNoOpenGl;
  return IsSoftwareRenderer(renderer) ? Device::kSoftwareRasterizer : Device::kGpu;
}

DrawingSetup SetupFor(EngineVersion engine, Device device) {
  DrawingSetup setup;
  switch (device) {
    case Device::kGpu:
      // A graphics processor keeps the engine's own rules on every version.
      return setup;
    case Device::kNoOpenGl:
      // Qt WebEngine sees the software scene graph and starts Chromium without its GPU code:
      // the frames arrive as bitmaps. With no OpenGL at all this is the only way to draw.
      setup.software_scene_graph = true;
      return setup;
    case Device::kSoftwareRasterizer:
      break;
  }
  // The software scene graph can only draw bitmaps, so the compositing stays in software (a GL
  // texture handed to it brings the program down); Qt WebEngine's own switch runs the GPU code
  // on the rasterizer all the same (Qt adds --ignore-gpu-blocklist, without which Chromium
  // refuses WebGL there).
  setup.software_scene_graph = true;
  const bool namesItsOpenGl = engine.major > 6 || (engine.major == 6 && engine.minor >= 8);
  // From 6.8 the engine no longer picks the desktop OpenGL by itself beside the software scene
  // graph; named, WebGL is back and canvas pages draw at ten times the rate.
  if (namesItsOpenGl) setup.switches.push_back("--use-gl=desktop");
  setup.switches.push_back("--enable-webgl-software-rendering");
  setup.switches.push_back("--disable-gpu-compositing");
  return setup;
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

Device ChooseCompositing(bool openGlPossible, std::vector<std::string>& switches,
                         std::vector<std::string>& notes) {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
      qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
    return Device::kGpu;  // the user's choice; the engine's defaults with it
  }
  // Asking for a context where Qt has no OpenGL would only print Qt's complaint about it.
  const std::string renderer = openGlPossible ? OpenGlRenderer() : std::string();
  const Device device = DeviceFor(renderer);
  DrawingSetup setup = SetupFor(RunningEngineVersion(), device);
  for (std::string& flag : setup.switches) switches.push_back(std::move(flag));
  if (setup.software_scene_graph) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  if (device == Device::kNoOpenGl) {
    notes.push_back("no OpenGL here; the browser views draw in software, without WebGL");
  } else if (device == Device::kSoftwareRasterizer) {
    notes.push_back("OpenGL here is the software rasterizer \"" + renderer +
                    "\"; the views draw in software and WebGL runs on the rasterizer");
  }
  return device;
}

}  // namespace cefqt
