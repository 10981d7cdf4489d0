/*
 * Builds a group "Fuzz" for all applications, holding five shortcuts whose expansions name each
 * other, themselves or a missing shortcut.
 */
#include "FuzzShortcuts.h"

FuzzShortcuts::FuzzShortcuts()
{
    const QList<std::pair<QString, QString>> shortcuts { { "a", "A%shortcut:b%" },
        { "b", "B%|%d%shortcut:a%" }, { "self", "%shortcut:self%" }, { "time", "%H:%M:%S %@+1d%%Y-%m-%d" },
        { "c", "%shortcut:missing%" } };
    auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Fuzz", ShortcutTreeNode::AllApps, {}));
    for (const auto &[name, expansion] : shortcuts)
        group->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(name, expansion)));
    // myShortcuts() only returns m_roots, so the list must be complete here.
    m_roots.append(group);
}
