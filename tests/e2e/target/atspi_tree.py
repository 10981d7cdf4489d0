"""The accessibility tree of a running application as a screen reader walks
it, shared by the atspi_*.py helpers."""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def applications(name):
    """The desktop's applications of that name; none while it has not started."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        candidate = desktop.get_child_at_index(index)
        if candidate and candidate.get_name() == name:
            yield candidate


def has_state(node, state):
    return node.get_state_set().contains(state)


def showing(node):
    return has_state(node, Atspi.StateType.SHOWING)


def children(node, showing_only=False):
    """The node's children; with showing_only, hidden windows and pages are passed over whole."""
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child and (not showing_only or showing(child)):
            yield child


def find(node, role, name, showing_only=False):
    """The first node of the role and name at or below the node, in the order of the tree."""
    if node.get_role_name() == role and node.get_name() == name:
        return node
    for child in children(node, showing_only):
        found = find(child, role, name, showing_only)
        if found:
            return found
    return None
