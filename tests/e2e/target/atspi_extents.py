"""Where a control is on the screen, as a screen reader's review finds it: the
first showing control of the given role and name in the accessibility tree of
the application of the given name, printed as "<x> <y> <width> <height>" in
screen pixels. Exits with 1 while no such control shows.
   atspi_extents.py <application> <role> <name>"""

import sys

if len(sys.argv) != 4:
    sys.exit("usage: atspi_extents.py <application> <role> <name>")
application, role, name = sys.argv[1:]

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def showing(node):
    return node is not None and node.get_state_set().contains(Atspi.StateType.SHOWING)


def find(node):
    if node.get_role_name() == role and node.get_name() == name:
        return node
    # Hidden windows and pages are passed over whole.
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if showing(child):
            found = find(child)
            if found:
                return found
    return None


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    candidate = desktop.get_child_at_index(index)
    if candidate.get_name() == application:
        control = find(candidate)
        if control:
            extents = control.get_extents(Atspi.CoordType.SCREEN)
            print(extents.x, extents.y, extents.width, extents.height)
            sys.exit(0)
sys.exit(1)
