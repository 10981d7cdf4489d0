/*
 * Builds the status menu's Shortcuts submenu and the editor's popup menu from the shortcut tree in
 * MDict::mainContent(), rebuilding them each time they open. Each item keeps its tag and a weak
 * pointer to its node. When an item is picked, nodeForItem recovers the node and drops it if MDict
 * no longer holds it. Status-menu items get setting-dependent titles whose parts MenuTitleStyle
 * colours, while popup items show only the shortcut's name. attachToStatusMenu connects the status
 * menu's aboutToShow signal to the rebuild.
 */
#include "ShortcutsMenuController.h"

#include "foundation/NotificationCenter.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/toDict.h"
#include "platform/Alerts.h"
#include "platform/Workspace.h"
#include "ui/widgets/MenuTitleStyle.h"
#include "ui/widgets/ShortcutMenuTitle.h"

#include <QMenu>

namespace {

// The dynamic property under which each item keeps a weak pointer to its node.
const char *const NodeProperty = "shortcutNode";

QString withoutTabs(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

ShortcutMenuTitle styledTitle(const ShortcutTreeNode &shortcut)
{
    const MSettings &settings = MSettings::instance();
    // With the name setting off, the label is present but empty, so compose still gives a
    // single-space label part; only a shortcut whose label() is empty gives no label part.
    std::optional<QString> label
        = settings.isShowNameCheck() ? shortcut.label() : std::optional<QString>(QString());
    if (label)
        label = withoutTabs(*label);
    // A tab in a Qt menu item's text starts its shortcut column, so tabs become spaces.
    const QString abbreviation = settings.isShowShortcutCheck() ? withoutTabs(shortcut.name()) : QString();
    // The expansion is shown only while its setting is on and the shortcut has one, flattened to a
    // single line.
    const QString expansion = settings.isShowExpansionCheck() && shortcut.expansion()
        ? ShortcutMenuTitle::oneLine(shortcut.expansion()->convertToString())
        : QString();
    return ShortcutMenuTitle::compose(label, abbreviation, expansion);
}

} // namespace

ShortcutsMenuController::ShortcutsMenuController(QObject *parent)
    : QObject(parent)
    // The label blue, the abbreviation green and the expansion gray, each lighter in a dark palette.
    , m_style(new MenuTitleStyle({ { Qt::blue, QColor(Qt::blue).lighter(250) },
          { Qt::darkGreen, QColor(Qt::darkGreen).lighter(250) },
          { Qt::gray, QColor(Qt::gray).lighter(150) } }))
{
    // Parenting the style to the controller ties its lifetime to the controller's.
    m_style->setParent(this);
}

ShortcutsMenuController::~ShortcutsMenuController() = default;

void ShortcutsMenuController::clearMenu(QMenu *menu)
{
    // Without deleting the old submenus, each opening would leave the previous tree's submenus
    // behind as children.
    menu->clear();
    // The group submenus of the last opening are children of the menu; clear() leaves them.
    qDeleteAll(menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
}

void ShortcutsMenuController::createShortcutsStatusMenu(QMenu *menu)
{
    clearMenu(menu);
    // While shortcuts are off, the menu stays empty.
    if (!IOSMenuSettingsHolder::commonHolder().shortcutsEnabled())
        return;
    menu->setStyle(m_style);
    // The status item never takes the focus, so the window in front is the one the user works in.
    const QString app = Platform::get<Workspace>().activeApplication().name;
    // Manager, a separator, Import and a separator make up the four items that FixedItems counts.
    menu->addAction(ManagerTitle, this, &ShortcutsMenuController::shortcutsManager);
    menu->addSeparator();
    // Import is enabled only while the Path::ZimroPath() path exists.
    QAction *import = menu->addAction(ImportTitle, this, &ShortcutsMenuController::ImportsManager);
    import->setEnabled(Path::pathExists(Path::ZimroPath()));
    menu->addSeparator();
    // Status-menu picks go to insertShortcutFromMenu, which pastes through m_menuPick.
    createMenu(
        menu, MDict::mainContent(), true, app, [this](QAction *item) { insertShortcutFromMenu(item); });
}

void ShortcutsMenuController::createShortcutsPopupMenu(QMenu *menu, const Action &action)
{
    clearMenu(menu);
    // Unlike the status menu, this menu is built even while shortcuts are off, uses plain titles
    // and calls the caller's action.
    createMenu(
        menu, MDict::mainContent(), false, Platform::get<Workspace>().activeApplication().name, action);
}

void ShortcutsMenuController::createMenu(
    QMenu *menu, const ShortcutNodeList &nodes, bool styledTitles, const QString &app, const Action &action)
{
    // Tags restart at 0 in each submenu.
    for (int tag = 0; tag < nodes.size(); ++tag)
        createMenuItem(menu, tag, nodes.at(tag), styledTitles, app, action);
}

void ShortcutsMenuController::createMenuItem(QMenu *menu, int tag, const ShortcutNode::Ptr &node,
    bool styledTitles, const QString &app, const Action &action)
{
    // A node without represented data gets no item, but the tag still advances, so tags can skip
    // numbers.
    const std::shared_ptr<ShortcutTreeNode> &data = node->representedObject();
    if (!data)
        return;
    QAction *item = nullptr;
    if (data->isContainer()) {
        // Parenting the submenu to the menu lets clearMenu delete it on the next opening, and
        // sharing the menu's style carries the coloured titles into groups.
        auto *submenu = new QMenu(ShortcutMenuTitle::menuText(data->name()), menu);
        submenu->setStyle(menu->style());
        createMenu(submenu, node->childNodes(), styledTitles, app, action);
        item = menu->addMenu(submenu);
        // A group is disabled for applications it is not enabled for, but its children are built
        // in any case.
        item->setEnabled(toDict::isEnableShortcutForAppName(*node, app));
    } else {
        const ShortcutMenuTitle title
            = styledTitles ? styledTitle(*data) : ShortcutMenuTitle { {}, data->name(), {} };
        item = menu->addAction(ShortcutMenuTitle::menuText(title.text()));
        if (styledTitles)
            item->setProperty(MenuTitleStyle::TitlePartsProperty, title.parts());
        // The action receives the item itself, from which nodeForItem can recover the node.
        connect(item, &QAction::triggered, this, [action, item] { action(item); });
    }
    item->setData(tag);
    // A weak pointer keeps the menu from holding a node alive after it leaves the tree.
    item->setProperty(NodeProperty, QVariant::fromValue(std::weak_ptr<ShortcutNode>(node)));
}

ShortcutNode::Ptr ShortcutsMenuController::nodeForItem(const QAction *item)
{
    // A node is returned only if it still exists and MDict still holds it.
    const ShortcutNode::Ptr node = item->property(NodeProperty).value<std::weak_ptr<ShortcutNode>>().lock();
    return node && MDict::instance().holds(node) ? node : nullptr;
}

void ShortcutsMenuController::insertShortcutFromMenu(QAction *item)
{
    // The node itself, not its place: the tree may have changed since the menu was built.
    const ShortcutNode::Ptr node = nodeForItem(item);
    // Nothing is pasted while no pick has been set or the node has no data.
    if (node && node->representedObject() && m_menuPick)
        m_menuPick(node->representedObject()->expansion());
}

void ShortcutsMenuController::shortcutsManager()
{
    NotificationCenter::defaultCenter().post(MSettings::OpenShortcutTabNotification);
}

void ShortcutsMenuController::ImportsManager()
{
    // A failed import shows an alert, but the manager is still opened afterwards.
    const Result<void> imported = MDict::addShortCutsFromZimro();
    if (!imported.ok())
        Platform::get<Alerts>().show({ ImportFailedTitle, imported.error() });
    shortcutsManager();
}

void ShortcutsMenuController::enableDisableShortCuts()
{
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    // The switch is only stored here; the checkmark is refreshed from shortcutsEnabled() at the
    // next opening.
    switches.setIsShortcutActive(!switches.isShortcutActive());
}

void ShortcutsMenuController::attachToStatusMenu(QMenu *statusMenu, QAction *shortcutsEntry)
{
    auto *enabled = new QAction(EnabledTitle, statusMenu);
    enabled->setObjectName(EnabledEntry);
    enabled->setCheckable(true);
    // With no separator, before stays null, and insertAction with null appends the entry at the
    // end.
    QAction *before = nullptr;
    for (QAction *item : statusMenu->actions()) {
        if (item->isSeparator()) {
            before = item;
            break;
        }
    }
    statusMenu->insertAction(before, enabled);
    connect(enabled, &QAction::triggered, this, &ShortcutsMenuController::enableDisableShortCuts);
    // A QPointer lets a deleted Shortcuts entry simply skip the rebuild instead of being
    // dereferenced.
    const QPointer<QAction> entry = shortcutsEntry;
    connect(statusMenu, &QMenu::aboutToShow, this, [this, enabled, entry] {
        // The checkmark is refreshed from stored state at each opening.
        enabled->setChecked(IOSMenuSettingsHolder::commonHolder().shortcutsEnabled());
        if (entry && entry->menu())
            createShortcutsStatusMenu(entry->menu());
    });
}
