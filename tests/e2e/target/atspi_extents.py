"""Where a control is on the screen, as a screen reader's review finds it: the
first showing control of the given role and name in the accessibility tree of
the application of the given name, printed as "<x> <y> <width> <height>" in
screen pixels. Exits with 1 while no such control shows.
   atspi_extents.py <application> <role> <name>"""

import sys

if len(sys.argv) != 4:
    sys.exit("usage: atspi_extents.py <application> <role> <name>")
application, role, name = sys.argv[1:]

from atspi_tree import Atspi, applications, find  # noqa: E402

for candidate in applications(application):
    control = find(candidate, role, name, showing_only=True)
    if control:
        extents = control.get_extents(Atspi.CoordType.SCREEN)
        print(extents.x, extents.y, extents.width, extents.height)
        sys.exit(0)
sys.exit(1)
