"""What every end-to-end target window of another toolkit shares: the JSON
file it writes its contents to, in the layout of the Qt target
(RecordingForm): the one-line field, the multi-line field and whether the
window has the focus."""

import json
import os
import sys

LINE_KEY = "line"
EDIT_KEY = "edit"
ACTIVE_KEY = "active"


class Arguments:
    """<output.json> <instance name> [--focus-text-edit] [--drop-keys-while-held]
    [--drop-repeats-stamped-alike]"""

    def __init__(self, usage):
        if len(sys.argv) < 3:
            sys.exit("usage: " + usage)
        self.output = sys.argv[1]
        self.name = sys.argv[2]
        self.focus_text_edit = "--focus-text-edit" in sys.argv[3:]
        self.drop_keys_while_held = "--drop-keys-while-held" in sys.argv[3:]
        self.drop_repeats_stamped_alike = "--drop-repeats-stamped-alike" in sys.argv[3:]


def save(path, line, edit, active):
    """Written whole and renamed into place, so a reader never sees half a file."""
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as file:
        json.dump({LINE_KEY: line, EDIT_KEY: edit, ACTIVE_KEY: active}, file)
    os.replace(temporary, path)
