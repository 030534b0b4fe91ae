#!/usr/bin/python3
"""Runs a program on the X display of DISPLAY, waits until its main window is mapped and drawn,
keeps a picture of that window taken from the screen and then closes the window as a window
manager would (WM_DELETE_WINDOW), so that the program ends by its own road:

    /usr/bin/python3 scripts/grab-window.py PICTURE.png PROGRAM [ARGUMENT...]

Exits with the program's exit code; 70 when no window showed, 71 when the program did not end
after its window was closed (it is then killed). scripts/run --screenshot calls it. It needs
Debian's python3-pil (hence /usr/bin/python3) and libX11, which Qt's X11 platform links anyway.
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

from PIL import ImageChops, ImageGrab

SHOW_TIMEOUT = 90.0  # seconds for start-up to show the window
SETTLE = 0.5  # seconds between the pictures compared to see that drawing has ended
END_TIMEOUT = 30.0  # seconds for the program to end once its window is closed

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", Window),
        ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


IS_VIEWABLE = 2
CLIENT_MESSAGE = 33
XA_CARDINAL = 6
XA_ATOM = 4


class Display:
    """The few Xlib calls needed to find, measure and close a program's windows."""

    def __init__(self, name):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        x = ctypes.CDLL(path)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = Window
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window),
                                 ctypes.POINTER(Window), ctypes.POINTER(ctypes.POINTER(Window)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int,
                                            ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(Window)]
        x.XInternAtom.restype = Atom
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
            ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(name.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + name)
        self.root = x.XDefaultRootWindow(self.display)

    def atom(self, name):
        return self.x.XInternAtom(self.display, name.encode(), 0)

    def children(self, window):
        root, parent = Window(), Window()
        kids = ctypes.POINTER(Window)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(kids), ctypes.byref(count)):
            return []
        found = [kids[i] for i in range(count.value)]
        if kids:
            self.x.XFree(kids)
        return found

    def cardinals(self, window, name, kind):
        """The 32-bit items of a property, as longs."""
        actual, fmt = Atom(), ctypes.c_int()
        items, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.display, window, self.atom(name), 0, 64, 0, kind,
                                     ctypes.byref(actual), ctypes.byref(fmt), ctypes.byref(items),
                                     ctypes.byref(after), ctypes.byref(data)) != 0:
            return []
        values = []
        if data.value:
            if fmt.value == 32:
                array = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
                values = [array[i] for i in range(items.value)]
            self.x.XFree(data)
        return values

    def frame(self, window):
        """(x, y, width, height) on the screen when the window is viewable, else None."""
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        if attributes.map_state != IS_VIEWABLE:
            return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
        self.x.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x),
                                     ctypes.byref(y), ctypes.byref(child))
        return (x.value, y.value, attributes.width, attributes.height)

    def main_window(self, pid):
        """The largest viewable normal window of the process, as (window, frame), or None."""
        splash = self.atom("_NET_WM_WINDOW_TYPE_SPLASH")
        best = None
        stack = [self.root]
        while stack:
            window = stack.pop()
            stack.extend(self.children(window))
            if self.cardinals(window, "_NET_WM_PID", XA_CARDINAL) != [pid]:
                continue
            frame = self.frame(window)
            if not frame:
                continue
            if splash in self.cardinals(window, "_NET_WM_WINDOW_TYPE", XA_ATOM):
                # Start-up is not over while its splash shows.
                return None
            if (best is None or frame[2] * frame[3] > best[1][2] * best[1][3]):
                best = (window, frame)
        return best

    def close(self, window):
        """Asks the window to close, as a window manager does when the user closes it."""
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data[1] = 0  # CurrentTime
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)

    def sync(self):
        self.x.XSync(self.display, 0)


def grab(display_name, frame):
    x, y, width, height = frame
    return ImageGrab.grab(bbox=(x, y, x + width, y + height), xdisplay=display_name)


def drawn(picture):
    """Whether more than a few colours show, i.e. the window has been painted."""
    colours = picture.convert("RGB").getcolors(maxcolors=64)
    return colours is None or len(colours) > 4


def main(arguments):
    if len(arguments) < 2:
        sys.stderr.write(__doc__)
        return 64
    target, command = arguments[0], arguments[1:]
    display_name = os.environ.get("DISPLAY", "")
    if not display_name:
        sys.stderr.write("grab-window: DISPLAY is not set\n")
        return 64
    program = subprocess.Popen(command)
    display = Display(display_name)
    shown = None
    picture = None
    deadline = time.monotonic() + SHOW_TIMEOUT
    while time.monotonic() < deadline and program.poll() is None:
        time.sleep(SETTLE)
        display.sync()
        found = display.main_window(program.pid)
        if not found:
            continue
        latest = grab(display_name, found[1])
        # The same window, painted, in two pictures taken apart: drawing is over.
        if (shown and shown[1] == found[1] and picture is not None and drawn(latest)
                and ImageChops.difference(picture.convert("RGB"),
                                          latest.convert("RGB")).getbbox() is None):
            break
        shown, picture = found, latest
    else:
        if program.poll() is None:
            program.kill()
        program.wait()
        sys.stderr.write("grab-window: no window of %s showed\n" % command[0])
        return 70
    picture.save(target)
    print("grab-window: kept %s (%d x %d)" % (target, picture.width, picture.height))
    display.close(shown[0])
    try:
        return program.wait(timeout=END_TIMEOUT)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        sys.stderr.write("grab-window: %s did not end once its window was closed\n" % command[0])
        return 71


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
