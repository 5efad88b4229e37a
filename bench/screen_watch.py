"""When a colour first covers part of the X screen: the moment a game scene's first frame is on
the screen, taken from the screen itself rather than from the page's own animation frames (a page
can run its frames ahead of the graphics process that draws them).

Reads rows of the root window with XGetImage on a thread of its own, about every 10 ms, until
enough pixels of the colour are seen. Pixels are 32 bits on the bench's Xvfb (its default depth 24).
"""

import ctypes
import ctypes.util
import threading
import time

ROW_STEP = 40          # every 40th row of the screen is read
POLL_SECONDS = 0.008   # pause between two looks
MIN_PIXELS = 400       # pixels of the colour that count as the scene being shown


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the pixel data's layout.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def pixel_patterns(rgb):
    """The byte sequences of one 32-bit pixel of `rgb` in the server's usual (LSB first) order,
    with either padding byte."""
    r, g, b = rgb
    return [bytes((b, g, r, pad)) for pad in (0x00, 0xFF)]


def count_pixels(data, patterns, bytes_per_pixel=4):
    """Pixels of `data` (rows of 32-bit pixels) that equal one of `patterns`, counted only at
    pixel boundaries."""
    count = 0
    for pattern in patterns:
        start = data.find(pattern)
        while start != -1:
            if start % bytes_per_pixel == 0:
                count += 1
            start = data.find(pattern, start + 1)
    return count


class ScreenWatch:
    """Started before the page is asked for, `seen_at` is the `time.time()` of the first look
    that found at least MIN_PIXELS pixels of `rgb` in the rows read (None until then)."""

    def __init__(self, display_name, size, rgb):
        self.display_name = display_name
        self.width, self.height = size
        self.patterns = pixel_patterns(rgb)
        self.seen_at = None
        self.already = None     # pixels of the colour before anything was asked for
        self.looks = 0
        self._stop = threading.Event()
        self._thread = None
        self.error = None

    def __enter__(self):
        self._xlib = _xlib()
        self._display = self._xlib.XOpenDisplay(self.display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open display {self.display_name}")
        self._root = self._xlib.XDefaultRootWindow(self._display)
        self.already = self.count()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join(timeout=5)
        self._xlib.XCloseDisplay(self._display)

    def count(self):
        found = 0
        for y in range(ROW_STEP // 2, self.height, ROW_STEP):
            image = self._xlib.XGetImage(self._display, self._root, 0, y, self.width, 1,
                                         0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
            if not image:
                raise RuntimeError("XGetImage failed")
            row = ctypes.string_at(image.contents.data, image.contents.bytes_per_line)
            if image.contents.bits_per_pixel != 32:
                raise RuntimeError(f"{image.contents.bits_per_pixel}-bit pixels: not read here")
            self._xlib.XFree(image.contents.data)
            self._xlib.XFree(image)
            found += count_pixels(row, self.patterns)
        return found

    def _watch(self):
        try:
            while not self._stop.is_set():
                self.looks += 1
                if self.count() >= MIN_PIXELS:
                    self.seen_at = time.time()  # on the screen by the end of this look at latest
                    return
                time.sleep(POLL_SECONDS)
        except Exception as failure:  # reported by wait(), not lost with the thread
            self.error = failure

    def wait(self, timeout):
        """`seen_at`, waiting up to `timeout` seconds for it."""
        deadline = time.time() + timeout
        while self.seen_at is None and self.error is None and time.time() < deadline:
            time.sleep(0.02)
        if self.error is not None:
            raise self.error
        if self.seen_at is None:
            raise TimeoutError(f"the scene's colour never covered the screen within {timeout} s")
        return self.seen_at
