"""What a screen reader says as the keyboard moves: the role, name and
description of the control of the named application that has the keyboard
focus, printed as "<role>|<name>|<description>". Exits with 1 while no control
of it has the focus.
   atspi_focus.py <application>"""

import sys

if len(sys.argv) != 2:
    sys.exit("usage: atspi_focus.py <application>")
application = sys.argv[1]

from atspi_tree import Atspi, applications, children, has_state  # noqa: E402

# Qt marks the current item of a list, table or tab bar focused even while the keyboard is elsewhere; an
# item has the keyboard only while its container has it, and then the container itself says so.
CONTAINERS = {"table", "tree table", "list", "list box", "tree", "page tab list", "combo box"}


def focused(node):
    if has_state(node, Atspi.StateType.FOCUSED):
        return node
    if node.get_role_name() in CONTAINERS:
        return None
    # Only what is on screen can have the focus.
    for child in children(node, showing_only=True):
        found = focused(child)
        if found:
            return found
    return None


for candidate in applications(application):
    control = focused(candidate)
    if control:
        print(f"{control.get_role_name()}|{control.get_name()}|{control.get_description()}")
        sys.exit(0)
sys.exit(1)
