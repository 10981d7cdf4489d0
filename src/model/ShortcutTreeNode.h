#pragma once

#include "foundation/TreeNode.h"
#include "model/PlainOrStyledText.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

// The data of one node of the shortcut tree: a group (a container with an
// application rule and a list of application names) or a shortcut (an
// abbreviation in name, with its expansion). The tree structure itself is the
// TreeNode's alone; the data has no link to its node.
class ShortcutTreeNode
{
public:
    // A group's application rule; any other value switches the group off.
    enum StatusApp : qint32 { AllApps = 0, AllButSelectedApps = 1, OnlySelectedApps = 2 };

    static inline const QString UntitledName = QStringLiteral("Untitled");

    // A group named "Untitled" for all applications, without applications or expansion.
    ShortcutTreeNode();
    // The status keeps the low 32 bits of the value given.
    ShortcutTreeNode(const QString &name, bool container, bool selectable, bool expandable, qint64 status,
        const std::optional<PlainOrStyledText> &expansion, const QStringList &apps);

    static std::shared_ptr<ShortcutTreeNode> nodeDataWithName(const QString &name, bool container,
        bool selectable, bool expandable, qint64 status, const std::optional<PlainOrStyledText> &expansion,
        const QStringList &apps);
    static std::shared_ptr<ShortcutTreeNode> nodeDataShortcut(
        const QString &name, const std::optional<PlainOrStyledText> &expansion);
    static std::shared_ptr<ShortcutTreeNode> nodeDataGroup(
        const QString &name, qint64 status, const QStringList &apps);

    const QString &name() const { return m_name; }
    // Names and expansions never keep a NUL character: the shortcut file could not hold it.
    void setName(const QString &name) { m_name = StyledText::withoutNul(name); }
    bool isExpandable() const { return m_expandable; }
    void setExpandable(bool expandable) { m_expandable = expandable; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isContainer() const { return m_container; }
    void setContainer(bool container) { m_container = container; }
    const std::optional<PlainOrStyledText> &expansion() const { return m_expansion; }
    void setExpansion(const std::optional<PlainOrStyledText> &expansion);
    // An expansion value read from a file that this version cannot read. It is written back as it was
    // while the shortcut has no expansion, so loading and saving never loses it.
    const QVariant &unreadableExpansion() const { return m_unreadableExpansion; }
    void setUnreadableExpansion(const QVariant &value) { m_unreadableExpansion = value; }
    // Absent reads as AllApps.
    std::optional<qint32> statusApp() const { return m_statusApp; }
    void setStatusApp(std::optional<qint32> status) { m_statusApp = status; }
    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    bool shouldInsertSpace() const { return m_shouldInsertSpace; }
    void setShouldInsertSpace(bool insert) { m_shouldInsertSpace = insert; }
    // Always sorted ascending, ignoring case; duplicates are kept.
    const QStringList &selectedApps() const { return m_selectedApps; }
    void setSelectedApps(const QStringList &apps);
    const std::optional<QString> &label() const { return m_label; }
    void setLabel(const std::optional<QString> &label) { m_label = label; }

    // The styled switch: reading it first brings the expansion in line with the flag (a styled expansion
    // under a cleared flag becomes plain, a plain one under a set flag becomes styled).
    bool boolRtf();
    void setBoolRtf(bool styled);
    // Whether boolRtf or setBoolRtf made the expansion styled since the last call; forgets it. The editor
    // that shows the node recolours its text then: MDict::updateNode asks after each edit and tells it.
    bool takeMadeStyled();
    // Whether the expansion is styled, and turning it so, without the flag or the editor refresh.
    bool boolScp() const;
    void setBoolScp(bool styled);

    // Groups sort before shortcuts and equal each other; shortcuts sort by name, ignoring case.
    int compare(const ShortcutTreeNode &other) const;

private:
    void makeExpansionStyled();
    void makeExpansionPlain();

    QString m_name;
    bool m_expandable = true;
    bool m_selectable = true;
    bool m_container = true;
    std::optional<PlainOrStyledText> m_expansion;
    QVariant m_unreadableExpansion;
    std::optional<qint32> m_statusApp;
    bool m_flag = false;
    bool m_shouldInsertSpace = false;
    QStringList m_selectedApps;
    std::optional<QString> m_label;
    bool m_madeStyled = false;
};

using ShortcutNode = TreeNode<ShortcutTreeNode>;
using ShortcutNodeList = QList<ShortcutNode::Ptr>;
