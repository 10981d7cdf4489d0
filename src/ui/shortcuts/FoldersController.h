#pragma once

#include "backup/ShortcutLibrary.h"
#include "model/ShortcutTreeNode.h"

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QMimeData;
class ShortcutFilterModel;
class ShortcutsTabPage;

// The behaviour of the Shortcuts tab: the group list and the shortcut list
// over the shortcut tree, the group and shortcut panels that edit the
// selected node as the user types (the engine uses a change at once), adding,
// removing and moving shortcuts and groups, and dropped shortcut files. It is
// the one door through which the rest of the program adds a shortcut.
//
// Everything works on the real tree through the filtering proxy, so a search
// never makes an edit, a move or a removal lose what it hides.
class FeatureGate;

class FoldersController : public QObject
{
    Q_OBJECT

public:
    static inline const QString NewGroupName = QStringLiteral("New Group");
    static inline const QString DuplicateTitle = QStringLiteral("Error");
    static inline const QString DuplicateText = QStringLiteral("Duplicate Trigger Cannot be used");
    static inline const QString DropErrorTitle = QStringLiteral("Error");
    static inline const QString DropErrorText
        = QStringLiteral("The shortcuts of %1 could not be read (%2). Your shortcuts were not changed.");
    // Shortcut files whose groups replace the whole tree (other programs' snippet files, which
    // MKImport reads, each become one new group).
    static inline const QStringList ShortcutFileSuffixes
        = { QStringLiteral(".Zimro"), ShortcutLibrary::Suffix };

    // Selects the first group, shows the group panel and follows the tree.
    FoldersController(ShortcutsTabPage &page, QObject *parent = nullptr);
    ~FoldersController() override;

    // Puts a new shortcut into the selected group before the selected shortcut (at the top without
    // one), selects it, shows the shortcut panel and asks for the tab to be shown. Without a group,
    // a "New Group" is made first. Works while shortcuts are switched off.
    void insertShortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);

    // The tab's actions; each does nothing while shortcuts are switched off.
    void addShortcut();
    void addFolder(const QString &name = NewGroupName);
    void removeFolder();
    void removeShortcut();

    // Rebuilds the lists for the dictionary's filter and keeps a group selected.
    void setupContent();

    // The selected group and shortcut (the first of several); null without one.
    ShortcutNode::Ptr selectedGroup() const;
    ShortcutNode::Ptr selectedShortcut() const;
    // The selected group's application names; empty without a selected group.
    QStringList selectedApps() const;
    void selectGroup(const ShortcutNode::Ptr &group);
    void selectShortcut(const ShortcutNode::Ptr &shortcut);

    // A drop on a list at a row of it (-1 for no row). Shortcut files replace the tree; another
    // program's snippet file becomes a new group at the end, which is selected; rows of the shortcut
    // list dropped on a group move into it, at its top. Returns whether anything was done.
    bool acceptDrop(QAbstractItemView *list, const QMimeData *data, int row);
    // Whether a drop of this data on the list would be taken.
    bool validateDrop(QAbstractItemView *list, const QMimeData *data) const;

    // Tells the user that the shortcut library file was refused, for the reason given, and that the
    // shortcuts stayed as they were.
    static void alertLibraryRefused(const QString &path, const QString &reason);

    // Show the group or the shortcut panel; with focus, its first field takes the keyboard.
    void ScriptGroupClicked(bool focus = true);
    void ScriptsListClicked(bool focus = true);

signals:
    // A shortcut was inserted from elsewhere: the window should show the tab.
    void shortcutInserted();
    // The new-shortcut hot key came while shortcuts are off: the window should show the tab, no more.
    void showRequested();
    // Another group (or none) was selected.
    void groupSelected(const ShortcutNode::Ptr &group);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool shortcutsEnabled() const;
    void newShortcutAsked();
    // Clears the search, so that what is added next is in view.
    void showEverything();
    ShortcutNode::Ptr addGroup(const QString &name);
    ShortcutNode::Ptr firstGroup() const;
    ShortcutNodeList selectedNodes(QAbstractItemView *list) const;
    void groupChanged();
    void shortcutChanged();
    void loadGroup();
    void loadShortcut();
    void loadExpansion(const ShortcutTreeNode &data);
    void connectFields();
    void editShortcut(const std::function<void(ShortcutTreeNode &)> &edit);
    void editGroup(const std::function<void(ShortcutTreeNode &)> &edit);
    void abbreviationEdited(const QString &text);
    void expansionEdited();
    void styledChosen(bool styled);
    bool isDuplicate(const QString &abbreviation) const;
    bool dropFile(const QString &path);
    bool moveRows(const QMimeData *data, int row);

    ShortcutsTabPage &m_page;
    ShortcutFilterModel &m_proxy;
    FeatureGate *m_gate;
    // The nodes the panels show; kept so that a change of selection never edits the wrong node.
    ShortcutNode::Ptr m_group;
    ShortcutNode::Ptr m_shortcut;
    bool m_loading = false;
};
