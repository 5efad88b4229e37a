// X11 in Wayland sessions: XWayland gives the program the windows it needs.
#include "session.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Last: Xlib's macros.
#include <X11/Xlib.h>

namespace win32::detail {

bool X11DisplayMissing(int argc, char** argv) {
  // Whoever debugs Qt's plugin loading wants to hear Qt.
  if (std::getenv("QT_DEBUG_PLUGINS") != nullptr) return false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
      return false;
  }
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::string_view(platform) != "xcb") return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return true;
  XCloseDisplay(display);
  return false;
}

X11EvenOnWayland::X11EvenOnWayland() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  hadValue_ = platform != nullptr;
  const bool named = platform != nullptr && *platform != '\0';
  // "wayland", "wayland-egl", "wayland;xcb": Qt's Wayland platform first.
  if (named && std::string_view(platform).find("wayland") == std::string_view::npos) return;
  if (!named && std::getenv("WAYLAND_DISPLAY") == nullptr) return;  // Qt picks X11 itself
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr,
                 "%s: this Wayland session offers no XWayland (DISPLAY is not set); the "
                 "program needs an X display. Turn on XWayland in the desktop's settings.\n",
                 program_invocation_short_name);
  }
  if (hadValue_) saved_ = strdup(platform);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  set_ = true;
}

X11EvenOnWayland::~X11EvenOnWayland() { Restore(); }

void X11EvenOnWayland::Restore() {
  if (!set_) return;
  set_ = false;
  if (saved_ != nullptr) {
    setenv("QT_QPA_PLATFORM", saved_, 1);
    std::free(saved_);
    saved_ = nullptr;
  } else {
    unsetenv("QT_QPA_PLATFORM");
  }
}

}  // namespace win32::detail
