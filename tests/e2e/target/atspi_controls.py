"""What a screen reader finds when it reviews the screen: every control of the
named application's active window that can take the keyboard focus, one
"<role>|<name>|<parent>" a line, in the order of the accessibility tree;
<parent> tells the control's parent apart from the others on the screen, so
radio buttons that share one, which are one choice, can be told. The items of a
list, table, tree or combo box and the pages of a tab bar are left out: the
keyboard reaches them through their control. Exits with 1 while the
application shows no window.
   atspi_controls.py <application>"""

import sys

if len(sys.argv) != 2:
    sys.exit("usage: atspi_controls.py <application>")
application = sys.argv[1]

from atspi_tree import Atspi, applications, has_state, showing  # noqa: E402

WHOLE = {"table", "tree table", "list", "list box", "tree", "combo box", "page tab list", "text",
         "scroll bar", "spin button", "slider"}


# `path` is the node's place in the window, as the child indexes down to it; `parent` its parent's.
def controls(node, found, path="", parent=""):
    if not showing(node):
        return
    role = node.get_role_name()
    if has_state(node, Atspi.StateType.FOCUSABLE) and has_state(node, Atspi.StateType.ENABLED):
        found.append(f"{role}|{node.get_name()}|{parent}")
    if role in WHOLE:
        return
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child:
            controls(child, found, f"{path}/{index}", path)


for candidate in applications(application):
    for window_index in range(candidate.get_child_count()):
        window = candidate.get_child_at_index(window_index)
        if window and has_state(window, Atspi.StateType.ACTIVE):
            found = []
            controls(window, found)
            print("\n".join(found))
            sys.exit(0)
sys.exit(1)
