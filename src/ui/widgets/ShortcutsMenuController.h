#pragma once

#include "model/ShortcutTreeNode.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class MenuTitleStyle;

// Builds the two menus of the shortcut tree, afresh at each opening: the status menu's Shortcuts submenu,
// whose items paste the picked shortcut's expansion into the application in front, and the shortcut list
// of the editor's insert menu. Each item's tag is its place in its own menu, counted from 0.
class ShortcutsMenuController : public QObject
{
    Q_OBJECT

public:
    static inline const QString MenuTitle = QStringLiteral("autogenereated menu");
    static inline const QString ManagerTitle = QStringLiteral("Manager...");
    static inline const QString ImportTitle = QStringLiteral("Import from Zimro");
    static inline const QString EnabledTitle = QStringLiteral("Shortcuts Enabled");
    static inline const QString EnabledEntry = QStringLiteral("shortcutsEnabledAction");
    static inline const QString ImportFailedTitle = QStringLiteral("Import from Zimro");
    // Where the fixed items end and the shortcuts begin in the status submenu.
    static constexpr int FixedItems = 4;

    // Pastes a picked expansion; the composition root hands the engine's menu pick.
    using MenuPick = std::function<void(const std::optional<PlainOrStyledText> &expansion)>;
    // What choosing an item of a menu built here does.
    using Action = std::function<void(QAction *item)>;

    explicit ShortcutsMenuController(QObject *parent = nullptr);
    ~ShortcutsMenuController() override;

    void setMenuPick(MenuPick pick) { m_menuPick = std::move(pick); }

    // Empties the menu and fills it: while shortcuts are on, "Manager...", "Import from Zimro" and the tree
    // for the application in front with coloured titles; while they are off nothing.
    void createShortcutsStatusMenu(QMenu *menu);
    // Empties the menu and fills it with the tree under plain titles, whether shortcuts are on or off.
    void createShortcutsPopupMenu(QMenu *menu, const Action &action);
    // Puts one item per node into the menu, tagged by its place; groups get submenus.
    void createMenu(QMenu *menu, const ShortcutNodeList &nodes, bool styledTitles, const QString &app,
        const Action &action);

    // The node an item of these menus stands for, while it is still in the shortcut tree; null otherwise.
    static ShortcutNode::Ptr nodeForItem(const QAction *item);
    // Pastes the expansion of the item's shortcut; a shortcut gone from the tree pastes nothing.
    void insertShortcutFromMenu(QAction *item);
    void shortcutsManager();
    void ImportsManager();
    // Flips the shortcuts switch; whoever shows it follows the stored change.
    void enableDisableShortCuts();

    // Rebuilds the Shortcuts entry's submenu each time the status menu opens, and puts the checkable
    // "Shortcuts Enabled" into the status menu before its first separator.
    void attachToStatusMenu(QMenu *statusMenu, QAction *shortcutsEntry);

private:
    void createMenuItem(QMenu *menu, int tag, const ShortcutNode::Ptr &node, bool styledTitles,
        const QString &app, const Action &action);
    static void clearMenu(QMenu *menu);

    MenuPick m_menuPick;
    MenuTitleStyle *m_style;
};
