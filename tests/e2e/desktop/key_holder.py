"""Another X client that takes a key combination for itself, as a desktop tool would: a passive
grab on the root window (XGrabKey). Prints "held" once it has the key, or "refused" when the X
server gave it to someone else first (BadAccess), then keeps it until its standard input closes.

    key_holder.py ctrl+alt+b"""

import ctypes
import ctypes.util
import sys

MODIFIERS = {"shift": 1, "ctrl": 4, "alt": 8, "super": 64}  # ShiftMask, ControlMask, Mod1, Mod4
BAD_ACCESS = 10



class XErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p),
                ("resourceid", ctypes.c_ulong), ("serial", ctypes.c_ulong),
                ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


errors = []
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(XErrorEvent))


@ERROR_HANDLER
def on_error(_display, event):
    errors.append(event.contents.error_code)
    return 0


def main(argv):
    parts = argv[1].lower().split("+")
    mods = sum(MODIFIERS[p] for p in parts[:-1])
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_int]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("key_holder: cannot open the display")
    xlib.XSetErrorHandler(on_error)
    keycode = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(parts[-1].encode()))
    root = xlib.XDefaultRootWindow(display)
    # With and without Num Lock (Mod2) and Caps Lock, as the key is typed either way.
    for lock in (0, 16, 2, 18):
        xlib.XGrabKey(display, keycode, mods | lock, root, 0, 1, 1)  # GrabModeAsync
    xlib.XSync(display, 0)
    print("refused" if BAD_ACCESS in errors else "held", flush=True)
    sys.stdin.read()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
