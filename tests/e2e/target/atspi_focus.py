"""What a screen reader says as the keyboard moves: the role, name and
description of the control of the named application that has the keyboard
focus, printed as "<role>|<name>|<description>". Exits with 1 while no control
of it has the focus.
   atspi_focus.py <application>"""

import sys

if len(sys.argv) != 2:
    sys.exit("usage: atspi_focus.py <application>")
application = sys.argv[1]

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Qt marks the current item of a list, table or tab bar focused even while the keyboard is elsewhere; an
# item has the keyboard only while its container has it, and then the container itself says so.
CONTAINERS = {"table", "tree table", "list", "list box", "tree", "page tab list", "combo box"}


def focused(node):
    states = node.get_state_set()
    if states.contains(Atspi.StateType.FOCUSED):
        return node
    if node.get_role_name() in CONTAINERS:
        return None
    # Only what is on screen can have the focus: hidden windows and pages are passed over whole.
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child and child.get_state_set().contains(Atspi.StateType.SHOWING):
            found = focused(child)
            if found:
                return found
    return None


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    candidate = desktop.get_child_at_index(index)
    if candidate and candidate.get_name() == application:
        control = focused(candidate)
        if control:
            print(f"{control.get_role_name()}|{control.get_name()}|{control.get_description()}")
            sys.exit(0)
sys.exit(1)
