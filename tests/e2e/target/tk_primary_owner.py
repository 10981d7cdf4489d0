"""A Tk window that holds the PRIMARY selection and counts the requests for
it, as a program whose selected text another program may read.
   tk_primary_owner.py <count file>
The count file holds the number of requests answered so far."""

import os
import sys
import tkinter

if len(sys.argv) < 2:
    sys.exit("usage: tk_primary_owner.py <count file>")
path = sys.argv[1]
SELECTED = "selected words"

root = tkinter.Tk(className="tallowfen-e2e-primary")
root.title("Tallowfen end-to-end PRIMARY owner")
root.geometry("480x160")
# The text's own selection stays out of PRIMARY: the window answers for it.
text = tkinter.Text(root, exportselection=False)
text.insert("1.0", SELECTED + " and more words to drag across")
text.pack(fill=tkinter.BOTH, expand=True)
requests = 0


def write():
    """Written whole and renamed into place, so a reader never sees half a file."""
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as file:
        file.write(str(requests))
    os.replace(temporary, path)


def answer(offset, length):
    global requests
    requests += 1
    write()
    start = int(offset)
    return SELECTED[start:start + int(length)]


root.selection_handle(answer, selection="PRIMARY")
root.selection_own(selection="PRIMARY")
write()
root.mainloop()
