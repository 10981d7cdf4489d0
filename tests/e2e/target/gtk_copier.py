"""A GTK 3 window that copies texts to the clipboard one after the other, as a
user copies in quick succession: each text a given number of milliseconds
after the one before, the first as soon as the window is shown. It prints
"copied <n>" after each copy and keeps the last one on the clipboard until its
standard input closes.
   gtk_copier.py <interval ms> <text>..."""

import sys

if len(sys.argv) < 3:
    sys.exit("usage: gtk_copier.py <interval ms> <text>...")
interval = int(sys.argv[1])
texts = sys.argv[2:]

import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

window = Gtk.Window(title="GTK copier")
window.connect("destroy", Gtk.main_quit)
clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
copied = 0


def copy_next():
    global copied
    clipboard.set_text(texts[copied], -1)
    copied += 1
    print("copied", copied, flush=True)
    return copied < len(texts)


def start(*_arguments):
    copy_next()
    GLib.timeout_add(interval, copy_next)
    return False


def stdin_closed(*_arguments):
    Gtk.main_quit()
    return False


window.connect("map-event", start)
GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN, stdin_closed)
window.show_all()
Gtk.main()
