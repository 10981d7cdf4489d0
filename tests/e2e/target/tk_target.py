"""The Tk target of the end-to-end tests: an entry above a text widget.
   tk_target.py <output.json> <instance name> [--focus-text-edit]"""

import tkinter

import recording

arguments = recording.Arguments("tk_target.py <output.json> <instance name> [--focus-text-edit]")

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


line.trace_add("write", save)
text.bind("<<Modified>>", text_modified)
# Focus events reach the toplevel's binding from every widget in it; the
# focus has moved only once they are handled.
root.bind("<FocusIn>", lambda _event: root.after_idle(save))
root.bind("<FocusOut>", lambda _event: root.after_idle(save))
(text if arguments.focus_text_edit else entry).focus_set()
save()
root.mainloop()
