#!/usr/bin/env python3
"""Drives the main window on $DISPLAY as a user would: double-clicks the first file of its file
list, presses Ctrl+H, waits for the result window with the given title and closes it again.
Usage: open_result_window.py MAIN_TITLE RESULT_TITLE"""

import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

from close_window import ask_to_close, wait_for_window

# The file list's first row, from the bottom left of the window's fixed 327 by 300 client
# area (the menu bar above it may be of any height).
CLIENT_HEIGHT = 300
FIRST_FILE = (176 + 30, 8 + 8)


def click(d, x, y):
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    for _ in range(2):
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()


def press_ctrl(d, key):
    control = d.keysym_to_keycode(XK.string_to_keysym("Control_L"))
    letter = d.keysym_to_keycode(XK.string_to_keysym(key))
    xtest.fake_input(d, X.KeyPress, control)
    xtest.fake_input(d, X.KeyPress, letter)
    xtest.fake_input(d, X.KeyRelease, letter)
    xtest.fake_input(d, X.KeyRelease, control)
    d.sync()


def main():
    main_title, result_title = sys.argv[1], sys.argv[2]
    d = display.Display()
    if not d.has_extension("XTEST"):
        print("the X server has no XTEST extension", file=sys.stderr)
        return 1
    window = wait_for_window(d, main_title)
    if window is None:
        return 1
    time.sleep(0.5)  # until the window has taken its place
    size = window.get_geometry()
    origin = window.translate_coords(d.screen().root, 0, 0)
    left, top = -origin.x, -origin.y
    click(d, left + FIRST_FILE[0], top + size.height - CLIENT_HEIGHT + FIRST_FILE[1])
    time.sleep(0.5)
    press_ctrl(d, "h")
    result = wait_for_window(d, result_title)
    if result is None:
        return 1
    ask_to_close(d, result)
    return 0


if __name__ == "__main__":
    sys.exit(main())
