"""What a screen reader does to press a control it found while reviewing the
screen: looks for the control by its role and name in the accessibility tree
of the application of the given name, and does its action of the given name.
Exits with 0 when it was done, with 1 when there is no such control yet.
   atspi_press.py <application> <role> <name> <action>"""

import sys
import warnings

if len(sys.argv) != 5:
    sys.exit("usage: atspi_press.py <application> <role> <name> <action>")
application, role, name, action = sys.argv[1:]

from atspi_tree import applications, find  # noqa: E402


def press(control):
    # The control is its own action interface. Debian 12's libatspi has no other call for an action's
    # name than the one its bindings call deprecated.
    warnings.simplefilter("ignore", DeprecationWarning)
    for index in range(control.get_n_actions()):
        if control.get_action_name(index) == action:
            return control.do_action(index)
    return False


for candidate in applications(application):
    control = find(candidate, role, name)
    if control and press(control):
        sys.exit(0)
sys.exit(1)
