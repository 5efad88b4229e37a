// Whether this machine can draw with a graphics processor, decided before Qt starts.
#pragma once

#include <string>

namespace win32::detail {

// True when `devices` (normally "/dev") holds a device a GPU driver draws through: a DRM node
// (dri/card*, dri/renderD*) or NVIDIA's own (nvidia0 ...). Without one, any OpenGL on the
// machine is a software rasterizer.
bool HasGraphicsDevice(const std::string& devices = "/dev");

// From construction until Restore (or destruction), around the making of the application object:
// on a machine without a graphics device, Qt's X11 platform runs without OpenGL. Loading and
// starting a software OpenGL (Mesa's llvmpipe) costs the start-up some 150 ms, and the windows and
// browser views draw in software there anyway. A setting the user made stands; what this sets is
// taken back afterwards, so that programs started later (the user's web browser) do not inherit it.
class OpenGlOnlyWithGraphicsDevice {
 public:
  explicit OpenGlOnlyWithGraphicsDevice(const std::string& devices = "/dev");
  ~OpenGlOnlyWithGraphicsDevice();
  OpenGlOnlyWithGraphicsDevice(const OpenGlOnlyWithGraphicsDevice&) = delete;
  OpenGlOnlyWithGraphicsDevice& operator=(const OpenGlOnlyWithGraphicsDevice&) = delete;

  // Takes back what the constructor set, if anything.
  void Restore();
  bool Disabled() const { return set_; }

 private:
  bool set_ = false;
};

}  // namespace win32::detail
