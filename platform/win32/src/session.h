// Which of the desktop's display servers the program talks to, decided before Qt starts.
#pragma once

namespace win32::detail {

// True when Qt would open an X display (no other platform named in QT_QPA_PLATFORM or with
// -platform) and none opens: Qt would then print its own complaints about its platform plugin
// before it gives up, which blame the installation rather than the missing display. False
// while QT_DEBUG_PLUGINS asks for Qt's own account.
bool X11DisplayMissing(int argc, char** argv);

// From construction until Restore (or destruction), around the making of the application
// object: Qt talks X11 even in a Wayland session, through the desktop's XWayland. The program
// places its windows itself, keeps owned windows over their owner and shows one window (the
// full-screen bar) past the window manager; Wayland lets a client do none of the three. A
// platform the user named other than Wayland (offscreen, say) stands; what this sets is taken
// back afterwards, so that programs started later do not inherit it.
class X11EvenOnWayland {
 public:
  X11EvenOnWayland();
  ~X11EvenOnWayland();
  X11EvenOnWayland(const X11EvenOnWayland&) = delete;
  X11EvenOnWayland& operator=(const X11EvenOnWayland&) = delete;

  void Restore();

 private:
  bool set_ = false;
  bool hadValue_ = false;
  char* saved_ = nullptr;  // the user's value, when there was one
};

}  // namespace win32::detail
