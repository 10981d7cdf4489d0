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

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(node):
    if node.get_role_name() == role and node.get_name() == name:
        return node
    for index in range(node.get_child_count()):
        found = find(node.get_child_at_index(index))
        if found:
            return found
    return None


def press(control):
    # The control is its own action interface. Debian 12's libatspi has no other call for an action's
    # name than the one its bindings call deprecated.
    warnings.simplefilter("ignore", DeprecationWarning)
    for index in range(control.get_n_actions()):
        if control.get_action_name(index) == action:
            return control.do_action(index)
    return False


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    candidate = desktop.get_child_at_index(index)
    if candidate.get_name() == application:
        control = find(candidate)
        if control and press(control):
            sys.exit(0)
sys.exit(1)
