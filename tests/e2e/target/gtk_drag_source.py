"""A GTK 3 window the end-to-end tests drag text out of, as a user drags a
selection out of another program: the whole window is the drag source, and it
offers each MIME type given on the command line with its data. It writes a
JSON file on every step of the drag: whether the drop target takes the drag
now, the types the drop target fetched and how the drag ended ("" while it
has not).
   gtk_drag_source.py <output.json> <type>=<data>..."""

import json
import os
import sys

if len(sys.argv) < 3:
    sys.exit("usage: gtk_drag_source.py <output.json> <type>=<data>...")
output = sys.argv[1]
offers = dict(argument.split("=", 1) for argument in sys.argv[2:])

import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

state = {"accepted": False, "fetched": [], "result": ""}


def save():
    """Written whole and renamed into place, so a reader never sees half a file."""
    temporary = output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as file:
        json.dump(state, file)
    os.replace(temporary, output)


def drag_begin(_widget, context):
    # GTK tells the source of the target's answers only through the action the drag would do now; a
    # target passed on the way may take the drag where the one under the pointer at last does not.
    def watch():
        accepted = bool(context.get_selected_action())
        if accepted != state["accepted"]:
            state["accepted"] = accepted
            save()
        return not state["result"]

    GLib.timeout_add(20, watch)


def data_get(_widget, _context, selection, _info, _time):
    target = selection.get_target().name()
    state["fetched"].append(target)
    selection.set(selection.get_target(), 8, offers[target].encode("utf-8"))
    save()


def drag_end(_widget, _context):
    # A failed drag ends too: the failure was written first and stays.
    if not state["result"]:
        state["result"] = "dropped"
    save()


def drag_failed(_widget, _context, result):
    state["result"] = "failed: " + result.value_nick
    save()
    return False


window = Gtk.Window(title="Tallowfen end-to-end drag source")
window.set_default_size(200, 120)
source = Gtk.EventBox()
source.add(Gtk.Label(label="Drag me"))
window.add(source)
targets = [Gtk.TargetEntry.new(name, 0, index) for index, name in enumerate(offers)]
source.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, targets, Gdk.DragAction.COPY)
source.connect("drag-begin", drag_begin)
source.connect("drag-data-get", data_get)
source.connect("drag-end", drag_end)
source.connect("drag-failed", drag_failed)
window.connect("destroy", Gtk.main_quit)
save()
window.show_all()
Gtk.main()
