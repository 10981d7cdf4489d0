"""The GTK 3 target of the end-to-end tests: an entry above a text view.
   gtk_target.py <output.json> <instance name> [--focus-text-edit]"""

import recording

arguments = recording.Arguments("gtk_target.py <output.json> <instance name> [--focus-text-edit]")

import gi  # noqa: E402

gi.require_version("Gtk", "3.0")
from gi.repository import GLib  # noqa: E402

# The WM_CLASS instance name is the program name GTK knows when its window is made.
GLib.set_prgname(arguments.name)
from gi.repository import Gtk  # noqa: E402

window = Gtk.Window(title="Tallowfen end-to-end target (GTK)")
window.set_default_size(480, 320)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
entry = Gtk.Entry()
view = Gtk.TextView()
box.pack_start(entry, False, False, 0)
box.pack_start(view, True, True, 0)
window.add(box)


def save(*_):
    buffer = view.get_buffer()
    edit = buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)
    recording.save(arguments.output, entry.get_text(), edit, window.is_active())


entry.connect("changed", save)
view.get_buffer().connect("changed", save)
window.connect("notify::is-active", save)
window.connect("destroy", Gtk.main_quit)
(view if arguments.focus_text_edit else entry).grab_focus()
save()
window.show_all()
Gtk.main()
