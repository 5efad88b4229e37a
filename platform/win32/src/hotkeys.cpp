// Global hotkeys over X11.
#include "hotkeys.h"

#include "keys.h"
#include "messages.h"
#include "portal_shortcuts.h"
#include "registry.h"
#include "thread.h"
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <string>
#include <vector>

namespace win32::detail {
namespace {

struct Hotkey {
  HWND hwnd = nullptr;
  int id = 0;
  UINT modifiers = 0;  // MOD_* as registered
  UINT vk = 0;
  unsigned keycode = 0;
  unsigned xModifiers = 0;
  bool down = false;
  xcb_timestamp_t releaseTime = 0;
  bool viaPortal = false;  // the desktop's portal delivers it; the X grab is let go
};

std::vector<Hotkey>& Hotkeys() {
  static std::vector<Hotkey> hotkeys;
  return hotkeys;
}

// The modifier bit Num Lock sets: usually Mod2, but the keyboard map decides.
unsigned NumLockMask(Display* display) {
  unsigned mask = Mod2Mask;
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  if (XModifierKeymap* map = XGetModifierMapping(display)) {
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
      for (int k = 0; k < map->max_keypermod; ++k) {
        if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) mask = 1u << modifier;
      }
    }
    XFreeModifiermap(map);
  }
  return mask;
}

// A grab is for one exact modifier state: the same hotkey is grabbed once more for each state
// of Num Lock and Caps Lock, which must not stop it from working.
std::vector<unsigned> LockVariants(Display* display) {
  const unsigned numLock = NumLockMask(display);
  return {0, numLock, LockMask, numLock | LockMask};
}

constexpr unsigned kMatchedModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

unsigned XModifiersOf(UINT modifiers) {
  unsigned mask = 0;
  if (modifiers & MOD_SHIFT) mask |= ShiftMask;
  if (modifiers & MOD_CONTROL) mask |= ControlMask;
  if (modifiers & MOD_ALT) mask |= Mod1Mask;
  if (modifiers & MOD_WIN) mask |= Mod4Mask;
  return mask;
}

// XGrabKey reports a key that another client holds only as an asynchronous BadAccess error;
// this handler catches it while the grabs are synchronised.
int g_grabError = 0;
int CatchGrabError(Display*, XErrorEvent* error) {
  g_grabError = error->error_code;
  return 0;
}

void Ungrab(Display* display, const Hotkey& hotkey) {
  if (hotkey.viaPortal) return;  // let go already
  const Window root = DefaultRootWindow(display);
  for (unsigned variant : LockVariants(display))
    XUngrabKey(display, static_cast<int>(hotkey.keycode), hotkey.xModifiers | variant, root);
  XFlush(display);
}

bool Grab(Display* display, const Hotkey& hotkey) {
  const Window root = DefaultRootWindow(display);
  XSync(display, False);
  g_grabError = 0;
  XErrorHandler previous = XSetErrorHandler(CatchGrabError);
  for (unsigned variant : LockVariants(display)) {
    XGrabKey(display, static_cast<int>(hotkey.keycode), hotkey.xModifiers | variant, root, False,
             GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  if (g_grabError != 0) {
    Ungrab(display, hotkey);
    return false;
  }
  return true;
}

// Watches the X11 events Qt reads for presses of the grabbed keys and queues WM_HOTKEY. Qt
// calls it on the main thread from its event loop; one instance lives as long as the process.
class HotkeyFilter final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
    (void)result;
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Grabbed keys are reported on the root window, where Qt itself takes no keys: the keys
    // typed into the program's own windows never come this way.
    if (key->event != key->root) return false;
    bool ours = false;
    for (Hotkey& hotkey : Hotkeys()) {
      if (hotkey.keycode != key->detail) continue;
      if (type == XCB_KEY_RELEASE) {
        // Whatever modifiers are still held: they may have been let go first.
        hotkey.down = false;
        hotkey.releaseTime = key->time;
        ours = true;
        continue;
      }
      if ((key->state & kMatchedModifiers) != hotkey.xModifiers) continue;
      // X11 repeats a held key as release/press pairs with one timestamp (or, with detectable
      // auto-repeat, as presses without releases).
      const bool repeat = hotkey.down || key->time == hotkey.releaseTime;
      hotkey.down = true;
      ours = true;
      if (repeat && (hotkey.modifiers & MOD_NOREPEAT)) continue;
      const WORD modifiers = static_cast<WORD>(hotkey.modifiers & ~MOD_NOREPEAT);
      Enqueue(hotkey.hwnd, WM_HOTKEY, static_cast<WPARAM>(hotkey.id),
              MAKELPARAM(modifiers, hotkey.vk));
    }
    return ours;
  }
};

void InstallFilterOnce() {
  static HotkeyFilter* filter = [] {
    auto* f = new HotkeyFilter;  // lives as long as the process: Qt keeps a pointer to it
    qGuiApp->installNativeEventFilter(f);
    return f;
  }();
  (void)filter;
}

// Under XWayland a key grab reaches the program only while one of its X windows has the
// keyboard. Where the Wayland desktop offers global shortcuts through its portal, the hotkeys
// are bound there too; a key the desktop binds is then let go by X, so that a press is reported
// once.
std::string PortalId(const Hotkey& hotkey) { return "hotkey-" + std::to_string(hotkey.id); }

std::string PortalTrigger(const Hotkey& hotkey, Display* display) {
  std::string trigger;
  if (hotkey.modifiers & MOD_CONTROL) trigger += "CTRL+";
  if (hotkey.modifiers & MOD_ALT) trigger += "ALT+";
  if (hotkey.modifiers & MOD_SHIFT) trigger += "SHIFT+";
  if (hotkey.modifiers & MOD_WIN) trigger += "LOGO+";
  const char* name = XKeysymToString(XkbKeycodeToKeysym(display, hotkey.keycode, 0, 0));
  return trigger + (name != nullptr ? name : "");
}

void BindToPortal() {
  Display* display = X11Display();
  if (display == nullptr) return;
  std::vector<portal::Shortcut> shortcuts;
  for (const Hotkey& hotkey : Hotkeys()) {
    std::string title;
    if (RecordPtr record = FindRecord(hotkey.hwnd); record && record->widget)
      title = record->widget->windowTitle().toStdString() + ": ";
    const std::string trigger = PortalTrigger(hotkey, display);
    shortcuts.push_back({PortalId(hotkey), trigger, title + trigger});
  }
  portal::BindShortcuts(shortcuts, [](const std::vector<std::string>& bound) {
    Display* x = X11Display();
    for (Hotkey& hotkey : Hotkeys()) {
      if (hotkey.viaPortal ||
          std::find(bound.begin(), bound.end(), PortalId(hotkey)) == bound.end())
        continue;
      if (x != nullptr) Ungrab(x, hotkey);
      hotkey.viaPortal = true;
    }
  });
}

// Registrations made together (a window's keys, as it opens) are bound in one session.
void ScheduleBindToPortal() {
  static bool scheduled = false;
  if (scheduled) return;
  scheduled = true;
  portal::SetActivationHandler([](const std::string& id) {
    for (const Hotkey& hotkey : Hotkeys()) {
      if (PortalId(hotkey) != id) continue;
      const WORD modifiers = static_cast<WORD>(hotkey.modifiers & ~MOD_NOREPEAT);
      Enqueue(hotkey.hwnd, WM_HOTKEY, static_cast<WPARAM>(hotkey.id),
              MAKELPARAM(modifiers, hotkey.vk));
    }
  });
  QTimer::singleShot(0, qGuiApp, [] {
    scheduled = false;
    BindToPortal();
  });
}

bool PortalInUse() { return IsXWayland() && portal::GlobalShortcutsOffered(); }

}  // namespace

void RemoveWindowHotkeys(HWND hwnd) {
  Display* display = X11Display();
  auto& hotkeys = Hotkeys();
  bool removed = false;
  for (auto it = hotkeys.begin(); it != hotkeys.end();) {
    if (it->hwnd == hwnd) {
      if (display != nullptr) Ungrab(display, *it);
      it = hotkeys.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (removed && PortalInUse()) ScheduleBindToPortal();
}

void RemoveAllHotkeys() {
  Display* display = X11Display();
  for (const Hotkey& hotkey : Hotkeys()) {
    if (display != nullptr) Ungrab(display, hotkey);
  }
  Hotkeys().clear();
}

}  // namespace win32::detail

using namespace win32::detail;

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  WIN32_ON_MAIN_THREAD(RegisterHotKey(hwnd, id, modifiers, vk));
  if (hwnd != nullptr && !FindRecordOrFail(hwnd)) return FALSE;
  Display* display = X11Display();
  if (display == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);  // no X11 display: nothing to grab keys on
    return FALSE;
  }
  const unsigned long keysym = KeysymFromVirtualKey(vk);
  const KeyCode keycode = keysym != 0 ? XKeysymToKeycode(display, keysym) : 0;
  if (keycode == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);  // no key for that code on this keyboard
    return FALSE;
  }
  Hotkey hotkey;
  hotkey.hwnd = hwnd;
  hotkey.id = id;
  hotkey.modifiers = modifiers;
  hotkey.vk = vk;
  hotkey.keycode = keycode;
  hotkey.xModifiers = XModifiersOf(modifiers);
  for (const Hotkey& other : Hotkeys()) {
    // The same id for the same window, or the same keys under another id, is taken already.
    const bool sameId = other.hwnd == hwnd && other.id == id;
    const bool sameKeys = other.keycode == hotkey.keycode && other.xModifiers == hotkey.xModifiers;
    if (sameId || sameKeys) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  }
  if (!Grab(display, hotkey)) {
    SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);  // another program holds these keys
    return FALSE;
  }
  InstallFilterOnce();
  Hotkeys().push_back(hotkey);
  if (PortalInUse()) {
    ScheduleBindToPortal();
  } else if (IsXWayland()) {
    // Registered, but it reaches the program only while one of its windows has the keyboard:
    // said the way Windows says "done, but" (as CreateMutexW does with ERROR_ALREADY_EXISTS).
    SetLastError(ERROR_NOT_SUPPORTED);
  }
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  WIN32_ON_MAIN_THREAD(UnregisterHotKey(hwnd, id));
  auto& hotkeys = Hotkeys();
  for (auto it = hotkeys.begin(); it != hotkeys.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      if (Display* display = X11Display()) Ungrab(display, *it);
      hotkeys.erase(it);
      if (PortalInUse()) ScheduleBindToPortal();
      return TRUE;
    }
  }
  SetLastError(hwnd != nullptr && !IsLiveHandle(hwnd) ? ERROR_INVALID_WINDOW_HANDLE
                                                      : ERROR_HOTKEY_NOT_REGISTERED);
  return FALSE;
}
