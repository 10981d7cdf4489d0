/*
 * Drives the shortcuts tab: a group list and a shortcut list that both show the MDict tree through
 * the page's filter proxy, and the two edit panels beside them. Selection changes pass through
 * groupChanged and shortcutChanged, which load the chosen node into the panels with m_loading set
 * so the field signals this raises are not written back; edits the user makes reach editGroup or
 * editShortcut, which update the node in MDict. The add and remove buttons are gated by a feature
 * switch, content-change notifications rerun setupContent, and an event filter on both list
 * viewports handles drags of files and of shortcut rows.
 */
#include "FoldersController.h"

#include "backup/MKImport.h"
#include "foundation/NotificationCenter.h"
#include "foundation/StyledText.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/ShortcutTreeModel.h"
#include "platform/Alerts.h"
#include "ui/shortcuts/ShortcutFilterModel.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/widgets/FeatureGate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTextEdit>
#include <QUrl>

namespace {

// An empty suffix list gives false.
bool endsWithAny(const QString &path, const QStringList &suffixes)
{
    return std::any_of(
        suffixes.cbegin(), suffixes.cend(), [&path](const QString &suffix) { return path.endsWith(suffix); });
}

// The first local file a drag carries; empty without one.
QString droppedFile(const QMimeData *data)
{
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

bool isGroup(const ShortcutNode::Ptr &node)
{
    // Null nodes and nodes without data are not groups.
    return node && node->representedObject() && node->representedObject()->isContainer();
}

} // namespace

FoldersController::FoldersController(ShortcutsTabPage &page, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_proxy(page.filterModel())
    , m_gate(new FeatureGate(FeatureSwitches::Shortcuts, this))
{
    // The add and remove buttons are handed to the gate, whose isOpen state shortcutsEnabled also
    // reads before any add or remove is carried out.
    for (QAbstractButton *button : { page.addGroupButton(), page.removeGroupButton(),
             page.addShortcutButton(), page.removeShortcutButton() })
        m_gate->add(button);
    // Starts with the group panel shown, without moving the focus.
    ScriptGroupClicked(false);
    connectFields();
    // Drag and drop events reach an item view through its viewport, so the filter goes there
    // rather than on the views.
    for (QAbstractItemView *list : { static_cast<QAbstractItemView *>(page.foldersTable()),
             static_cast<QAbstractItemView *>(page.shortcutsTable()) })
        list->viewport()->installEventFilter(this);
    // Loads the current content once; each later content change repeats it through the observer
    // below.
    setupContent();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        MDict::ContentChangedNotification, this, [this](const Notification &) { setupContent(); });
    center.addObserver(
        MSettings::CreateNewShortcutNotification, this, [this](const Notification &) { newShortcutAsked(); });
}

FoldersController::~FoldersController() = default;

void FoldersController::connectFields()
{
    QItemSelectionModel *groups = m_page.foldersTable()->selectionModel();
    // Both the selection and the current index are followed, since either can change alone; the
    // handlers return early when the node is unchanged, so a change raising both signals loads
    // once.
    connect(groups, &QItemSelectionModel::selectionChanged, this, &FoldersController::groupChanged);
    connect(groups, &QItemSelectionModel::currentChanged, this, &FoldersController::groupChanged);
    QItemSelectionModel *shortcuts = m_page.shortcutsTable()->selectionModel();
    connect(shortcuts, &QItemSelectionModel::selectionChanged, this, &FoldersController::shortcutChanged);
    connect(shortcuts, &QItemSelectionModel::currentChanged, this, &FoldersController::shortcutChanged);
    connect(m_page.foldersTable(), &QAbstractItemView::clicked, this, [this] { ScriptGroupClicked(); });
    connect(m_page.shortcutsTable(), &QAbstractItemView::clicked, this, [this] { ScriptsListClicked(); });

    connect(m_page.addGroupButton(), &QAbstractButton::clicked, this, [this] { addFolder(); });
    connect(m_page.removeGroupButton(), &QAbstractButton::clicked, this, &FoldersController::removeFolder);
    connect(m_page.addShortcutButton(), &QAbstractButton::clicked, this, &FoldersController::addShortcut);
    connect(
        m_page.removeShortcutButton(), &QAbstractButton::clicked, this, &FoldersController::removeShortcut);

    // Each field edit becomes an update of the node, dropped while a panel is being loaded.
    connect(m_page.groupTxt(), &QLineEdit::textChanged, this,
        [this](const QString &name) { editGroup([&name](ShortcutTreeNode &data) { data.setName(name); }); });
    connect(m_page.appStatusButtons(), &QButtonGroup::idClicked, this,
        [this](int rule) { editGroup([rule](ShortcutTreeNode &data) { data.setStatusApp(rule); }); });

    connect(m_page.replaceTextField(), &QLineEdit::textChanged, this, &FoldersController::abbreviationEdited);
    connect(m_page.withPlainTextView(), &QTextEdit::textChanged, this, &FoldersController::expansionEdited);
    connect(m_page.withRTFTextView(), &QTextEdit::textChanged, this, &FoldersController::expansionEdited);
    connect(m_page.rtfRadioBtn(), &QRadioButton::toggled, this, &FoldersController::styledChosen);
    connect(m_page.nametxt(), &QLineEdit::textChanged, this, [this](const QString &label) {
        editShortcut([&label](ShortcutTreeNode &data) {
            // An empty label is stored as no label at all, not as an empty string.
            data.setLabel(label.isEmpty() ? std::nullopt : std::optional<QString>(label));
        });
    });
    connect(m_page.spaceafterexpansion(), &QCheckBox::toggled, this, [this](bool insert) {
        editShortcut([insert](ShortcutTreeNode &data) { data.setShouldInsertSpace(insert); });
    });
}

bool FoldersController::shortcutsEnabled() const
{
    return m_gate->isOpen();
}

// With shortcuts off the hot key only shows the tab, and the shortcut list takes the keyboard: keys typed
// next must not rename the shortcut shown.
void FoldersController::newShortcutAsked()
{
    if (shortcutsEnabled()) {
        addShortcut();
        return;
    }
    emit showRequested();
    m_page.shortcutsTable()->setFocus();
}

void FoldersController::setupContent()
{
    // Refreshes the proxy, then reruns groupChanged, which selects a group again when none is
    // selected.
    m_proxy.followPredicate();
    groupChanged();
}

// ---- selection

ShortcutNodeList FoldersController::selectedNodes(QAbstractItemView *list) const
{
    // Indexes are sorted so nodes come back in row order rather than in the order they were
    // selected; indexes the proxy maps to no node are dropped.
    QModelIndexList rows = list->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end());
    ShortcutNodeList nodes;
    for (const QModelIndex &row : std::as_const(rows)) {
        if (const ShortcutNode::Ptr node = m_proxy.nodeAt(row))
            nodes << node;
    }
    return nodes;
}

ShortcutNode::Ptr FoldersController::selectedGroup() const
{
    const ShortcutNodeList groups = selectedNodes(m_page.foldersTable());
    // Only the first selected group counts.
    return groups.isEmpty() ? nullptr : groups.first();
}

ShortcutNode::Ptr FoldersController::selectedShortcut() const
{
    // The row holding the current index wins when it is selected, so with several shortcuts
    // selected the panel shows that one; otherwise the topmost selected row is used.
    const QModelIndex current = m_page.shortcutsTable()->selectionModel()->currentIndex();
    if (m_page.shortcutsTable()->selectionModel()->isSelected(current))
        return m_proxy.nodeAt(current);
    const ShortcutNodeList shortcuts = selectedNodes(m_page.shortcutsTable());
    return shortcuts.isEmpty() ? nullptr : shortcuts.first();
}

QStringList FoldersController::selectedApps() const
{
    return m_group && m_group->representedObject() ? m_group->representedObject()->selectedApps()
                                                   : QStringList();
}

ShortcutNode::Ptr FoldersController::firstGroup() const
{
    // Scans only the proxy's top level for the first container.
    for (int row = 0; row < m_proxy.rowCount(); ++row) {
        ShortcutNode::Ptr node = m_proxy.nodeAt(m_proxy.index(row, 0));
        if (isGroup(node))
            return node;
    }
    return {};
}

void FoldersController::selectGroup(const ShortcutNode::Ptr &group)
{
    const QModelIndex index = m_proxy.indexOf(group);
    // An invalid index, for a node the proxy does not show, clears the selection.
    m_page.foldersTable()->selectionModel()->setCurrentIndex(
        index, index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
    // Called directly so the panels update even when the selection was already this one and no
    // signal fires.
    groupChanged();
}

void FoldersController::selectShortcut(const ShortcutNode::Ptr &shortcut)
{
    const QModelIndex index = m_proxy.indexOf(shortcut);
    m_page.shortcutsTable()->selectionModel()->setCurrentIndex(
        index, index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
    m_page.shortcutsTable()->scrollTo(index);
    // As with groups, the panel is reloaded even when no selection signal fires.
    shortcutChanged();
}

void FoldersController::groupChanged()
{
    ShortcutNode::Ptr group = selectedGroup();
    if (!group) {
        // A group stays selected while there is one: the one shown before, else the first.
        const ShortcutNode::Ptr fallback = m_proxy.indexOf(m_group).isValid() ? m_group : firstGroup();
        // selectGroup re-enters groupChanged, which then finds the group selected; the fallback is
        // always a row the proxy shows, so the recursion stops there. With no group at all the
        // code goes on with a null group and empty panels.
        if (fallback) {
            selectGroup(fallback);
            return;
        }
    }
    // The root index is set even for an unchanged group, since after a content change the same
    // group can sit at a different proxy index.
    m_page.shortcutsTable()->setRootIndex(m_proxy.indexOf(group));
    if (group == m_group)
        return;
    m_group = group;
    // Clearing the shortcut selection first makes shortcutChanged below load no shortcut;
    // groupSelected is emitted last, once the panels show the new group, so listeners such as the
    // application table read it.
    m_page.shortcutsTable()->selectionModel()->clear();
    loadGroup();
    ScriptGroupClicked(false);
    shortcutChanged();
    emit groupSelected(m_group);
}

void FoldersController::shortcutChanged()
{
    const ShortcutNode::Ptr shortcut = selectedShortcut();
    // An unchanged selection does nothing.
    if (shortcut == m_shortcut)
        return;
    m_shortcut = shortcut;
    m_proxy.setPinned(shortcut);
    loadShortcut();
    // A cleared selection keeps whichever panel is shown.
    if (shortcut)
        ScriptsListClicked(false);
}

void FoldersController::ScriptGroupClicked(bool focus)
{
    m_page.panels()->setCurrentWidget(m_page.groupView());
    if (focus)
        m_page.groupTxt()->setFocus();
}

void FoldersController::ScriptsListClicked(bool focus)
{
    m_page.panels()->setCurrentWidget(m_page.shortcutView());
    if (focus)
        m_page.replaceTextField()->setFocus();
}

// ---- the panels

void FoldersController::loadGroup()
{
    // m_loading stays set while the fields are filled, so the textChanged and clicked signals they
    // raise do not write back into the node; the rollback restores the earlier value, so a nested
    // load leaves it set.
    const QScopedValueRollback loading(m_loading, true);
    const std::shared_ptr<ShortcutTreeNode> data = m_group ? m_group->representedObject() : nullptr;
    m_page.groupTxt()->setText(data ? data->name() : QString());
    // A group with no stored rule shows as AllApps; a rule with no button leaves the buttons as
    // they were.
    const int rule = data ? data->statusApp().value_or(ShortcutTreeNode::AllApps) : ShortcutTreeNode::AllApps;
    if (QAbstractButton *button = m_page.appStatusButtons()->button(rule))
        button->setChecked(true);
}

void FoldersController::loadShortcut()
{
    const QScopedValueRollback loading(m_loading, true);
    const std::shared_ptr<ShortcutTreeNode> data = m_shortcut ? m_shortcut->representedObject() : nullptr;
    m_page.replaceTextField()->setText(data ? data->name() : QString());
    m_page.nametxt()->setText(data ? data->label().value_or(QString()) : QString());
    m_page.spaceafterexpansion()->setChecked(data && data->shouldInsertSpace());
    // Without a shortcut, a default-constructed node empties the expansion editors.
    loadExpansion(data ? *data : ShortcutTreeNode());
}

void FoldersController::loadExpansion(const ShortcutTreeNode &data)
{
    const QScopedValueRollback loading(m_loading, true);
    // Only one editor gets the text: the plain view for unstyled expansions, the styled view for
    // styled ones; the other is emptied.
    const bool styled = data.boolScp();
    (styled ? m_page.rtfRadioBtn() : m_page.ptRadioBtn())->setChecked(true);
    m_page.withPlainTextView()->setPlainText(
        !styled && data.expansion() ? data.expansion()->convertToString() : QString());
    QTextDocument *document = m_page.withRTFTextView()->document();
    document->clear();
    if (styled)
        data.expansion()->styled()->toDocument(*document);
}

void FoldersController::editShortcut(const std::function<void(ShortcutTreeNode &)> &edit)
{
    // Edits are dropped while a panel is loading, without a node, or when MDict does not hold the
    // node.
    if (!m_loading && m_shortcut && MDict::instance().holds(m_shortcut))
        MDict::instance().updateNode(m_shortcut, edit);
}

void FoldersController::editGroup(const std::function<void(ShortcutTreeNode &)> &edit)
{
    if (!m_loading && m_group && MDict::instance().holds(m_group))
        MDict::instance().updateNode(m_group, edit);
}

void FoldersController::abbreviationEdited(const QString &text)
{
    if (m_loading || !m_shortcut)
        return;
    QString name = text;
    // A duplicate abbreviation is refused: the field is emptied with m_loading set so clearing it
    // does not re-enter this method, the focus returns to it, an alert is shown, and the shortcut
    // is stored with an empty name. Empty names are never checked, so several shortcuts may have
    // none.
    if (!name.isEmpty() && isDuplicate(name)) {
        name.clear();
        {
            const QScopedValueRollback loading(m_loading, true);
            m_page.replaceTextField()->clear();
        }
        m_page.replaceTextField()->setFocus();
        Platform::get<Alerts>().show({ DuplicateTitle, DuplicateText });
    }
    editShortcut([&name](ShortcutTreeNode &data) { data.setName(name); });
}

// Whether another node of the tree, at any depth below the roots, has this name.
bool FoldersController::isDuplicate(const QString &abbreviation) const
{
    // anyIn recurses through the child nodes and skips the shortcut being edited, so its own
    // stored name does not count against it. Only nodes below the roots are compared, never the
    // roots themselves.
    const std::function<bool(const ShortcutNodeList &)> anyIn = [&](const ShortcutNodeList &nodes) {
        return std::any_of(nodes.cbegin(), nodes.cend(), [&](const ShortcutNode::Ptr &node) {
            const auto &data = node->representedObject();
            return (node != m_shortcut && data && data->name() == abbreviation) || anyIn(node->childNodes());
        });
    };
    const ShortcutNodeList &roots = MDict::mainContent();
    return std::any_of(roots.cbegin(), roots.cend(),
        [&](const ShortcutNode::Ptr &root) { return anyIn(root->childNodes()); });
}

void FoldersController::expansionEdited()
{
    if (m_loading)
        return;
    // With the styled option on, only changes from the styled view are stored; with it off, only
    // those from the plain view, so typing in the editor not in use changes nothing.
    if (m_page.rtfRadioBtn()->isChecked()) {
        if (sender() != m_page.withRTFTextView())
            return;
        const StyledText text = StyledText::fromDocument(*m_page.withRTFTextView()->document());
        editShortcut([&text](ShortcutTreeNode &data) { data.setExpansion(text); });
    } else if (sender() == m_page.withPlainTextView()) {
        const QString text = m_page.withPlainTextView()->toPlainText();
        editShortcut([&text](ShortcutTreeNode &data) { data.setExpansion(text); });
    }
}

void FoldersController::styledChosen(bool styled)
{
    if (m_loading || !m_shortcut)
        return;
    // Stores the choice, then reloads the editors from the updated node so the expansion shows in
    // the editor now chosen.
    editShortcut([styled](ShortcutTreeNode &data) { data.setBoolRtf(styled); });
    loadExpansion(*m_shortcut->representedObject());
}

// ---- adding and removing

void FoldersController::showEverything()
{
    // Nothing happens when no filter is applied.
    if (!m_proxy.isFiltering())
        return;
    // The search field, when the window has one, is emptied too, so that it shows what applies.
    if (auto *field = m_page.findChild<QLineEdit *>(QStringLiteral("searchField")))
        field->clear();
    if (m_proxy.isFiltering())
        MDict::setPredicate(SearchPredicate::noFilter());
}

ShortcutNode::Ptr FoldersController::addGroup(const QString &name)
{
    showEverything();
    const ShortcutNode::Ptr selected = selectedGroup();
    // The row comes from the page's model, not the proxy, since insertNode places the group in the
    // tree; with no group selected it goes in at row 0. A null parent makes it a top-level node.
    const int row = selected ? m_page.model().indexOf(selected).row() : 0;
    auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, ShortcutTreeNode::AllApps, {}));
    MDict::instance().insertNode(group, nullptr, row);
    selectGroup(group);
    return group;
}

void FoldersController::addFolder(const QString &name)
{
    // Adding is refused while the gate is closed.
    if (!shortcutsEnabled())
        return;
    addGroup(name);
    ScriptGroupClicked();
}

void FoldersController::addShortcut()
{
    if (shortcutsEnabled())
        insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), QString()));
}

void FoldersController::insertShortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut)
{
    if (!shortcut)
        return;
    showEverything();
    // The shortcut goes into the selected group, else the first group, else a new group named
    // NewGroupName, so it always has a parent.
    ShortcutNode::Ptr group = selectedGroup();
    if (!isGroup(group))
        group = firstGroup();
    if (!group)
        group = addGroup(NewGroupName);
    selectGroup(group);
    const ShortcutNode::Ptr before = selectedShortcut();
    // It goes in at the selected shortcut's row when that shortcut belongs to the target group,
    // otherwise at row 0.
    const int row = before && before->parentNode() == group ? m_page.model().indexOf(before).row() : 0;
    const auto node = ShortcutNode::create(shortcut);
    MDict::instance().insertNode(node, group, row);
    selectShortcut(node);
    ScriptsListClicked();
    // Emitted after the new shortcut is selected and its panel shown.
    emit shortcutInserted();
}

void FoldersController::removeFolder()
{
    if (!shortcutsEnabled())
        return;
    // Every selected group is removed, not only the one whose shortcuts are shown.
    for (const ShortcutNode::Ptr &group : selectedNodes(m_page.foldersTable()))
        MDict::instance().removeNode(group);
    ScriptGroupClicked();
}

void FoldersController::removeShortcut()
{
    if (!shortcutsEnabled())
        return;
    for (const ShortcutNode::Ptr &shortcut : selectedNodes(m_page.shortcutsTable()))
        MDict::instance().removeNode(shortcut);
    ScriptsListClicked();
}

// ---- dropping

bool FoldersController::validateDrop(QAbstractItemView *list, const QMimeData *data) const
{
    // A drag carrying a local file is judged by that file alone, on either list: a shortcut-file
    // suffix or a file MKImport accepts. Without a file, only shortcut rows dropped on the group
    // list are accepted.
    const QString file = droppedFile(data);
    if (!file.isEmpty())
        return endsWithAny(file, ShortcutFileSuffixes) || MKImport::canImport(file);
    return list == m_page.foldersTable() && data->hasFormat(ShortcutFilterModel::RowsMimeType);
}

bool FoldersController::acceptDrop(QAbstractItemView *list, const QMimeData *data, int row)
{
    const QString file = droppedFile(data);
    if (!file.isEmpty())
        return dropFile(file);
    return list == m_page.foldersTable() && moveRows(data, row);
}

bool FoldersController::dropFile(const QString &path)
{
    if (MKImport::canImport(path)) {
        showEverything();
        // Imported content is shown with the filter cleared, and the group it returns is selected.
        selectGroup(MKImport::importIntoTree(path));
        return true;
    }
    if (!endsWithAny(path, ShortcutFileSuffixes))
        return false;
    const Result<void> restored = ShortcutLibrary::restoreBackUpFromPath(path);
    // A refused library file raises an alert naming the path and the reason, and the drop is
    // rejected.
    if (!restored)
        alertLibraryRefused(path, restored.error());
    return restored.ok();
}

void FoldersController::alertLibraryRefused(const QString &path, const QString &reason)
{
    Platform::get<Alerts>().show({ DropErrorTitle, DropErrorText.arg(path, reason) });
}

bool FoldersController::moveRows(const QMimeData *data, int row)
{
    // The target is the row under the cursor; row is -1 when no row is there, and a non-group
    // target rejects the drop.
    const ShortcutNode::Ptr group = m_proxy.nodeAt(m_proxy.index(row, 0));
    if (!isGroup(group))
        return false;
    // Shortcuts move; groups of the group list stay where they are.
    ShortcutNodeList moved = m_proxy.nodesOf(data);
    // Top-level nodes, which have no parent, are taken out of the list.
    moved.removeIf([](const ShortcutNode::Ptr &node) { return !node->parentNode(); });
    if (moved.isEmpty())
        return false;
    // The moved shortcuts keep their drag order at the top of the target group: the i-th goes to
    // row i, so three dragged shortcuts land at rows 0, 1 and 2.
    for (qsizetype i = 0; i < moved.size(); ++i)
        MDict::instance().moveNode(moved.at(i), group, i);
    selectGroup(group);
    selectShortcut(moved.first());
    return true;
}

bool FoldersController::eventFilter(QObject *watched, QEvent *event)
{
    // Only drags are looked at: the lists are not asked which viewport is theirs for other events, some
    // of which come while the lists are being destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Maps the watched viewport back to its list; events of any other object pass through.
    QAbstractItemView *list = watched == m_page.foldersTable()->viewport() ? m_page.foldersTable()
        : watched == m_page.shortcutsTable()->viewport()                   ? m_page.shortcutsTable()
                                                                           : nullptr;
    if (!list)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A drag of URLs copies and a drag of rows moves; returning true consumes the event either
        // way, so the view's own drag handling does not run.
        const bool file = drag->mimeData()->hasUrls();
        if (validateDrop(list, drag->mimeData())) {
            drag->setDropAction(file ? Qt::CopyAction : Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // The drop row is the item under the drop position, or -1 when there is none.
        const int row = list->indexAt(drop->position().toPoint()).row();
        const bool file = drop->mimeData()->hasUrls();
        drop->setDropAction(file ? Qt::CopyAction : Qt::MoveAction);
        // The drop is accepted only when the file or rows were taken, which tells the drag source
        // whether it took effect.
        drop->setAccepted(acceptDrop(list, drop->mimeData(), row));
        return true;
    }
    default:
        return false;
    }
}
