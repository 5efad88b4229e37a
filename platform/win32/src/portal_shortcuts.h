// The desktop portal's GlobalShortcuts interface (org.freedesktop.portal.GlobalShortcuts on the
// session bus): where a Wayland desktop offers it, the way a program's keys reach it wherever
// the keyboard is, which X11's key grabs do not under XWayland.
//
// Main thread only (Qt's D-Bus connection delivers there). Plain C++ outside: the hotkey table
// needs no Qt types to use it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace win32::detail::portal {

struct Shortcut {
  std::string id;
  std::string trigger;      // as the XDG shortcuts format writes it: "CTRL+ALT+b"
  std::string description;  // what the desktop shows the user for it
};

// True when the session bus has a desktop portal that offers GlobalShortcuts; asked once.
bool GlobalShortcutsOffered();

// Binds `shortcuts` as the process's whole set, in a session of its own (the previous set's
// session is closed). `bound` is called with the ids the desktop bound, once it has answered;
// never when it refuses or does not answer.
void BindShortcuts(const std::vector<Shortcut>& shortcuts,
                   std::function<void(const std::vector<std::string>&)> bound);

// Called with a shortcut's id each time the desktop reports it pressed.
void SetActivationHandler(std::function<void(const std::string&)> handler);

}  // namespace win32::detail::portal
