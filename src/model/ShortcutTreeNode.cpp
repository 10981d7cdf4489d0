/*
 * Holds the data of one shortcut-tree node and keeps its expansion in line with the styled flag.
 * The factory functions all go through the full constructor, which passes the name, expansion and
 * application list through their setters, so NULs are stripped and the list is sorted. boolRtf
 * brings the expansion in line with m_flag when it is read, and setBoolRtf sets both. Both record
 * a turn to styled text, which takeMadeStyled hands out once.
 */
#include "ShortcutTreeNode.h"

#include "model/MSettings.h"

#include <algorithm>
#include <utility>

ShortcutTreeNode::ShortcutTreeNode()
    : m_name(UntitledName)
    , m_shouldInsertSpace(MSettings::insertSpaceForNewShortcuts())
    , m_label(QString(""))
{ }

// Delegating first gives every field its default, including the insert-space setting read from
// MSettings, before the given values overwrite them.
ShortcutTreeNode::ShortcutTreeNode(const QString &name, bool container, bool selectable, bool expandable,
    qint64 status, const std::optional<PlainOrStyledText> &expansion, const QStringList &apps)
    : ShortcutTreeNode()
{
    setName(name);
    m_container = container;
    m_selectable = selectable;
    m_expandable = expandable;
    m_statusApp = qint32(status);
    setExpansion(expansion);
    setSelectedApps(apps);
    // Set after setExpansion, so it reads the expansion with NULs already stripped; an absent
    // expansion leaves the flag cleared.
    m_flag = expansion && expansion->isStyled();
}

std::shared_ptr<ShortcutTreeNode> ShortcutTreeNode::nodeDataWithName(const QString &name, bool container,
    bool selectable, bool expandable, qint64 status, const std::optional<PlainOrStyledText> &expansion,
    const QStringList &apps)
{
    return std::make_shared<ShortcutTreeNode>(
        name, container, selectable, expandable, status, expansion, apps);
}

std::shared_ptr<ShortcutTreeNode> ShortcutTreeNode::nodeDataShortcut(
    const QString &name, const std::optional<PlainOrStyledText> &expansion)
{
    return nodeDataWithName(name, false, true, true, AllApps, expansion, {});
}

std::shared_ptr<ShortcutTreeNode> ShortcutTreeNode::nodeDataGroup(
    const QString &name, qint64 status, const QStringList &apps)
{
    return nodeDataWithName(name, true, true, true, status, std::nullopt, apps);
}

void ShortcutTreeNode::setExpansion(const std::optional<PlainOrStyledText> &expansion)
{
    // Any new value, an absent one included, drops the unreadable value kept from the file.
    m_expansion = expansion ? std::optional(expansion->withoutNul()) : std::nullopt;
    m_unreadableExpansion = {};
}

void ShortcutTreeNode::setSelectedApps(const QStringList &apps)
{
    m_selectedApps = apps;
    std::stable_sort(m_selectedApps.begin(), m_selectedApps.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

bool ShortcutTreeNode::boolRtf()
{
    const bool styled = boolScp();
    // Only the turn from plain to styled is recorded for the editor. With the flag set and no
    // expansion at all, the expansion becomes empty styled text.
    if (styled && !m_flag)
        makeExpansionPlain();
    if (!styled && m_flag) {
        makeExpansionStyled();
        m_madeStyled = true;
    }
    return m_flag;
}

void ShortcutTreeNode::setBoolRtf(bool styled)
{
    m_flag = styled;
    setBoolScp(styled);
    // Clearing the flag never clears a recorded turn to styled; only takeMadeStyled does.
    m_madeStyled = m_madeStyled || styled;
}

bool ShortcutTreeNode::takeMadeStyled()
{
    return std::exchange(m_madeStyled, false);
}

bool ShortcutTreeNode::boolScp() const
{
    return m_expansion && m_expansion->isStyled();
}

void ShortcutTreeNode::setBoolScp(bool styled)
{
    if (styled)
        makeExpansionStyled();
    else
        makeExpansionPlain();
}

// A styled expansion keeps its attributes and pictures; anything else becomes styled text of its characters.
void ShortcutTreeNode::makeExpansionStyled()
{
    if (!boolScp())
        m_expansion = StyledText(m_expansion ? m_expansion->string() : QString());
}

void ShortcutTreeNode::makeExpansionPlain()
{
    if (m_expansion)
        m_expansion = m_expansion->convertToString();
}

int ShortcutTreeNode::compare(const ShortcutTreeNode &other) const
{
    // Example: a group against a shortcut gives 0 - 1 = -1, a shortcut against a group gives 1,
    // and two groups give 0 whatever their names.
    if (m_container || other.m_container)
        return int(other.m_container) - int(m_container);
    return m_name.compare(other.m_name, Qt::CaseInsensitive);
}
