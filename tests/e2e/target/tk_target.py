"""The Tk target of the end-to-end tests: an entry above a text widget.
   tk_target.py <output.json> <instance name> [--focus-text-edit] [--drop-keys-while-held]
                [--drop-repeats-stamped-alike]
With --drop-keys-while-held the fields drop every key pressed while another key, not a modifier, is
still down, as some word processors do that read the keyboard's state. With --drop-repeats-stamped-alike
they drop a press stamped with the same server time as the press of that key before, which they take for
the keyboard's own repeat, as LibreOffice does."""

import tkinter

import recording

arguments = recording.Arguments(
    "tk_target.py <output.json> <instance name> [--focus-text-edit] [--drop-keys-while-held] "
    "[--drop-repeats-stamped-alike]"
)

# Tk names the WM_CLASS instance after the class name, its first letter in lower case.
root = tkinter.Tk(className=arguments.name)
root.title("Tallowfen end-to-end target (Tk)")
root.geometry("480x320")
line = tkinter.StringVar(root)
entry = tkinter.Entry(root, textvariable=line)
text = tkinter.Text(root)
entry.pack(fill=tkinter.X)
text.pack(fill=tkinter.BOTH, expand=True)


def save(*_):
    # Tk's "focus" names a window only while this application has the focus.
    active = root.focus_get() is not None
    recording.save(arguments.output, line.get(), text.get("1.0", "end-1c"), active)


def text_modified(_event):
    # The flag raises <<Modified>> only when it changes: clear it for the next change.
    if text.edit_modified():
        save()
        text.edit_modified(False)


MODIFIERS = {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Super_L", "Super_R",
             "Meta_L", "Meta_R", "ISO_Level3_Shift", "Caps_Lock", "Num_Lock"}
held = set()


def key_pressed(event):
    dropped = bool(held - {event.keysym})
    if event.keysym not in MODIFIERS:
        held.add(event.keysym)
    return "break" if dropped else None


def key_released(event):
    held.discard(event.keysym)


last_press_times = {}


def repeat_pressed(event):
    stamped_alike = last_press_times.get(event.keysym) == event.time
    last_press_times[event.keysym] = event.time
    return "break" if stamped_alike else None


for field in (entry, text):
    if arguments.drop_keys_while_held:
        field.bind("<KeyPress>", key_pressed, add="+")
        field.bind("<KeyRelease>", key_released, add="+")
    if arguments.drop_repeats_stamped_alike:
        field.bind("<KeyPress>", repeat_pressed, add="+")

line.trace_add("write", save)
text.bind("<<Modified>>", text_modified)
# Focus events reach the toplevel's binding from every widget in it; the
# focus has moved only once they are handled.
root.bind("<FocusIn>", lambda _event: root.after_idle(save))
root.bind("<FocusOut>", lambda _event: root.after_idle(save))
(text if arguments.focus_text_edit else entry).focus_set()
save()
root.mainloop()
