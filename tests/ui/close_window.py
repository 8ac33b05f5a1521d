#!/usr/bin/env python3
"""Waits for the top-level window with the given title on $DISPLAY and asks it to close, the
way a window manager does when its close box is clicked (WM_DELETE_WINDOW)."""

import sys
import time

from Xlib import X, display
from Xlib.protocol import event

WAIT_SECONDS = 60


def window_titled(d, window, title):
    net_wm_name = d.intern_atom("_NET_WM_NAME")
    utf8_string = d.intern_atom("UTF8_STRING")
    for child in window.query_tree().children:
        name = child.get_full_property(net_wm_name, utf8_string)
        if name is not None and name.value.decode("utf-8", "replace") == title:
            return child
        found = window_titled(d, child, title)
        if found is not None:
            return found
    return None


def wait_for_window(d, title):
    """The window titled `title` once it has appeared; None after WAIT_SECONDS."""
    root = d.screen().root
    deadline = time.monotonic() + WAIT_SECONDS
    window = None
    while window is None and time.monotonic() < deadline:
        window = window_titled(d, root, title)
        if window is None:
            time.sleep(0.1)
    if window is None:
        print(f"no window titled {title!r} appeared", file=sys.stderr)
    return window


def ask_to_close(d, window):
    close = event.ClientMessage(
        window=window,
        client_type=d.intern_atom("WM_PROTOCOLS"),
        data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(close, event_mask=X.NoEventMask)
    d.flush()


def main():
    d = display.Display()
    window = wait_for_window(d, sys.argv[1])
    if window is None:
        return 1
    ask_to_close(d, window)
    return 0


if __name__ == "__main__":
    sys.exit(main())
