/*
 * Installs a test-built list of root shortcut nodes as the shortcut source while the object lives,
 * and restores the previous source on destruction. Static helpers build single shortcut nodes and
 * groups to put in roots.
 */
#pragma once

#include "model/ShortcutSource.h"

// A shortcut tree that a test builds; installed as the source while it lives.
class FakeShortcutSource : public ShortcutSource
{
public:
    FakeShortcutSource()
        : m_previous(install(this))
    { }
    ~FakeShortcutSource() override { install(m_previous); }
    FakeShortcutSource(const FakeShortcutSource &) = delete;
    FakeShortcutSource &operator=(const FakeShortcutSource &) = delete;

    const ShortcutNodeList &myShortcuts() const override { return roots; }

    // The shortcut's data is built and its insert-space flag set before it is wrapped in a node;
    // the flag defaults to no space.
    static ShortcutNode::Ptr shortcut(
        const QString &name, const std::optional<PlainOrStyledText> &expansion, bool insertSpace = false)
    {
        auto data = ShortcutTreeNode::nodeDataShortcut(name, expansion);
        data->setShouldInsertSpace(insertSpace);
        return ShortcutNode::create(data);
    }

    static ShortcutNode::Ptr group(qint64 status, const QStringList &apps, const ShortcutNodeList &children)
    {
        // Every group is named "Group", and its children are appended in the order given.
        auto node = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Group", status, apps));
        for (const ShortcutNode::Ptr &child : children)
            node->appendChild(child);
        return node;
    }

    ShortcutNodeList roots;

private:
    const ShortcutSource *m_previous;
};
