#!/usr/bin/env python3
"""Drives the main window on $DISPLAY as a user would: clicks the first file of its file list
and starts the run with Enter, presses Ctrl+H, waits for the result window with the given
title, double-clicks a routine of its tree, asks for it in the editor with F4 and closes the
window again.
Usage: open_result_window.py MAIN_TITLE RESULT_TITLE"""

import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

from close_window import ask_to_close, wait_for_window

# The file list's first row, from the top right of the client area under the menu bar. At its
# smallest the client area is 327 by 324 and the list spans 176 to 321 from its left, 8 down;
# a larger window widens the list, its right edge staying as near the window's.
CLIENT_HEIGHT = 324
FIRST_FILE = (327 - 176 - 30, 8 + 8)
# A row of the result window's tree at its first size, from its top left: below the stack line
# (one or two lines), the tabs, the filter and the column heads, among the rows of the first
# levels, right of their branch marks (a double-click there opens or closes the branch).
A_ROUTINE = (120, 190)


def click(d, x, y, times=1):
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    for _ in range(times):
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()


def press(d, *keys):
    codes = [d.keysym_to_keycode(XK.string_to_keysym(key)) for key in keys]
    for code in codes:
        xtest.fake_input(d, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(d, X.KeyRelease, code)
    d.sync()


def top_left(d, window):
    origin = window.translate_coords(d.screen().root, 0, 0)
    return -origin.x, -origin.y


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
    left, top = top_left(d, window)
    screen = d.screen()
    if (left < 0 or top < 0 or left + size.width > screen.width_in_pixels
            or top + size.height > screen.height_in_pixels):
        print(f"the main window starts off the screen: {size.width}x{size.height}"
              f"+{left}+{top}", file=sys.stderr)
        return 1
    # The smallest height is that of the menu bar and the client area.
    menu_bar = window.get_wm_normal_hints().min_height - CLIENT_HEIGHT
    click(d, left + size.width - FIRST_FILE[0], top + menu_bar + FIRST_FILE[1])
    press(d, "Return")
    time.sleep(0.5)
    press(d, "Control_L", "h")
    result = wait_for_window(d, result_title)
    if result is None:
        return 1
    time.sleep(0.5)
    left, top = top_left(d, result)
    click(d, left + A_ROUTINE[0], top + A_ROUTINE[1], times=2)
    time.sleep(0.3)
    press(d, "F4")
    time.sleep(0.5)
    ask_to_close(d, result)
    return 0


if __name__ == "__main__":
    sys.exit(main())
