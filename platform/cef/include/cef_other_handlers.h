// The client interfaces whose events this layer does not deliver over Qt WebEngine: a client may
// derive from them and return them from its getters, and Qt WebEngine's own behaviour applies
// (context menus, file dialogs, downloads, dragging, find, focus, geolocation and windowed
// rendering). The keyboard handler's key-down events are delivered.
#pragma once

#include <cstdint>

#include "cef_base.h"

class CefBrowser;

class CefContextMenuHandler : public virtual CefBase {};
class CefDialogHandler : public virtual CefBase {};
class CefDownloadHandler : public virtual CefBase {};
class CefDragHandler : public virtual CefBase {};
class CefFindHandler : public virtual CefBase {};
class CefFocusHandler : public virtual CefBase {};
class CefGeolocationHandler : public virtual CefBase {};

enum cef_key_event_type_t {
  KEYEVENT_RAWKEYDOWN = 0,
  KEYEVENT_KEYDOWN,
  KEYEVENT_KEYUP,
  KEYEVENT_CHAR
};
enum cef_event_flags_t {
  EVENTFLAG_NONE = 0,
  EVENTFLAG_SHIFT_DOWN = 1 << 1,
  EVENTFLAG_CONTROL_DOWN = 1 << 2,
  EVENTFLAG_ALT_DOWN = 1 << 3,
};
// A key as the page would get it: windows_key_code is the Windows virtual-key code.
struct CefKeyEvent {
  cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN;
  uint32_t modifiers = EVENTFLAG_NONE;
  int windows_key_code = 0;
  int native_key_code = 0;
  bool is_system_key = false;
  char16_t character = 0;
  char16_t unmodified_character = 0;
  bool focus_on_editable_field = false;
};
typedef void* CefEventHandle;

// Keys pressed while a browser has the keyboard focus. Main thread.
class CefKeyboardHandler : public virtual CefBase {
 public:
  // Before the page sees a key-down (KEYEVENT_RAWKEYDOWN). Return true to keep it from the page.
  virtual bool OnPreKeyEvent(CefRefPtr<CefBrowser> /*browser*/, const CefKeyEvent& /*event*/,
                             CefEventHandle /*os_event*/, bool* /*is_keyboard_shortcut*/) {
    return false;
  }
  // After the page left a key unhandled; not delivered by this layer.
  virtual bool OnKeyEvent(CefRefPtr<CefBrowser> /*browser*/, const CefKeyEvent& /*event*/,
                          CefEventHandle /*os_event*/) {
    return false;
  }
};
class CefRenderHandler : public virtual CefBase {};
