/*
 * Binds one ReminderTreeModel to two list views: the left one shows the reminder lists, and the
 * right one shows the chosen list's reminders by taking that list's index as its root. build turns
 * each snapshot the holder fetches into list nodes holding their open reminders, stores them in
 * the tree and selects again what was chosen. Adding, removing and moving first go to the holder's
 * store; a failure is logged and shown in an alert, and only a success changes the tree. Choosing
 * a list re-roots the reminder view, hides the rows the search predicate refuses and emits
 * reminderChosen, which is held back while m_rebuilding is set.
 */
#include "ListController.h"

#include "foundation/Logging.h"
#include "model/EKReminderStoreHolder.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/Alerts.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QListView>
#include <algorithm>

namespace {

// Read on each call, so a change of the setting applies to the next operation.
bool remindersEnabled()
{
    return IOSMenuSettingsHolder::commonHolder().remindersEnabled();
}

// Inserts before the last node, or first into an empty list: so the lists A, B, C show as B, C, A.
qsizetype insertionRow(const ReminderNodeList &siblings)
{
    return siblings.isEmpty() ? 0 : siblings.size() - 1;
}

ReminderNode::Ptr reminderNode(const Reminder &reminder)
{
    return ReminderNode::create(ReminderTreeNode::nodeDataReminder(reminder.title, reminder));
}

// Looks only at the list's direct children, matching by uid.
bool holdsReminder(const ReminderNode::Ptr &list, const QString &uid)
{
    const ReminderNodeList &children = list->childNodes();
    return std::any_of(children.cbegin(), children.cend(), [&uid](const ReminderNode::Ptr &child) {
        const Reminder *reminder = child->representedObject()->reminder();
        return reminder && reminder->uid == uid;
    });
}

// Before any search (no predicate yet) every reminder shows, as every shortcut does.
bool accepted(const std::optional<SearchPredicate> &predicate, const ReminderNode::Ptr &node)
{
    // A missing node or one without a reminder, such as a list, is never hidden.
    const Reminder *reminder = node ? node->representedObject()->reminder() : nullptr;
    if (!predicate || !reminder)
        return true;
    return predicate->evaluate([reminder](SearchPredicate::Field field) {
        // The Name field matches the title; any other field matches the notes.
        return field == SearchPredicate::Field::Name ? reminder->title : reminder->notes;
    });
}

} // namespace

ListController::ListController(RDict &tree, EKReminderStoreHolder &holder, QListView &listTable,
    QListView &reminderTable, QObject *parent)
    : QObject(parent)
    , m_tree(tree)
    , m_holder(holder)
    , m_model(tree)
    , m_listTable(listTable)
    , m_reminderTable(reminderTable)
{
    // Both views share the same model; the list view stays at the top level, while the reminder
    // view is re-rooted on each chosen list.
    m_listTable.setModel(&m_model);
    m_reminderTable.setModel(&m_model);
    // Connected after setModel, since setting the model gives each view a new selection model.
    connect(m_listTable.selectionModel(), &QItemSelectionModel::currentChanged, this,
        &ListController::listChosen);
    connect(m_reminderTable.selectionModel(), &QItemSelectionModel::currentChanged, this,
        &ListController::reminderClicked);
    connect(&m_model, &ReminderTreeModel::remindersDropped, this, &ListController::moveReminders);
    connect(&tree, &RDict::predicateChanged, this, &ListController::applyPredicate);
    // New or changed rows are checked against the predicate again, so they are hidden or shown
    // like the rest.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &ListController::applyPredicate);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &ListController::applyPredicate);
    connect(&holder, &EKReminderStoreHolder::remindersFetched, this, &ListController::build);
    // A fetch finished before this controller existed has already signalled, so its snapshot is
    // built at once.
    if (holder.hasFetched())
        build(holder.snapshot());
}

void ListController::fetchReminders()
{
    m_holder.fetchReminders();
}

void ListController::build(const ReminderSnapshot &snapshot)
{
    // The choice is kept by id and uid, because build replaces every node and the old nodes would
    // not be found.
    const ReminderNode::Ptr list = selectedList();
    const QString chosenList = list ? list->representedObject()->list()->id : QString();
    const ReminderNode::Ptr reminder = selectedReminder();
    const QString chosenReminder = reminder ? reminder->representedObject()->reminder()->uid : QString();
    ReminderNodeList lists;
    for (const ReminderList &stored : snapshot.lists) {
        auto node = ReminderNode::create(ReminderTreeNode::nodeReminderList(stored.title, stored));
        // Each list looks through every fetched reminder; a uid that comes twice for a list is
        // added once.
        for (const Reminder &fetched : snapshot.reminders) {
            // Completed reminders are never shown.
            if (fetched.listId == stored.id && !fetched.completed && !holdsReminder(node, fetched.uid))
                node->insertChild(reminderNode(fetched), insertionRow(node->childNodes()));
        }
        lists.insert(insertionRow(lists), node);
    }
    m_tree.setMyReminder(lists);
    const auto found
        = std::find_if(lists.cbegin(), lists.cend(), [&chosenList](const ReminderNode::Ptr &node) {
              return node->representedObject()->list()->id == chosenList;
          });
    // A list is always chosen while there is one. What was chosen is chosen again without handing
    // the reminder to the editor anew, which would undo what the user is typing there.
    m_rebuilding = true;
    // index(0, 0) falls back to the first list; with no lists it is invalid and nothing is chosen.
    select(m_listTable, found != lists.cend() ? m_model.indexOf(*found) : m_model.index(0, 0));
    // Called directly because the current index may be unchanged, and then no currentChanged
    // re-roots the reminder view.
    listChosen();
    if (!chosenReminder.isEmpty())
        selectReminder(chosenReminder);
    m_rebuilding = false;
}

void ListController::select(QListView &table, const QModelIndex &index)
{
    table.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ListController::listChosen()
{
    // Only while there are no lists is none chosen, and the reminder table's root then shows nothing.
    m_reminderTable.setRootIndex(m_listTable.selectionModel()->currentIndex());
    // The view keeps the accessible rows of the list shown before: a screen reader would read and
    // point at those. Telling it the rows changed whole makes it ask for the new list's.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent reset(
            &m_reminderTable, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
    applyPredicate();
    reminderClicked();
}

void ListController::applyPredicate()
{
    const QModelIndex shown = m_reminderTable.rootIndex();
    // Only the rows under the shown list are checked; hidden rows keep their places in the model.
    for (int row = 0; row < m_model.rowCount(shown); ++row) {
        const bool hidden = !accepted(m_tree.predicate(), m_model.nodeAt(m_model.index(row, 0, shown)));
        m_reminderTable.setRowHidden(row, hidden);
    }
}

ReminderNode::Ptr ListController::selectedList() const
{
    return m_model.nodeAt(m_listTable.selectionModel()->currentIndex());
}

ReminderNode::Ptr ListController::selectedReminder() const
{
    const QModelIndex current = m_reminderTable.selectionModel()->currentIndex();
    // A current index left over from another list is not under the root, and counts as no
    // reminder.
    return current.isValid() && current.parent() == m_reminderTable.rootIndex() ? m_model.nodeAt(current)
                                                                                : nullptr;
}

bool ListController::succeeded(const ResultError &result, const QString &what) const
{
    // An empty error text means the call succeeded.
    if (result.error().isEmpty())
        return true;
    qCWarning(lcUi) << what << result.error();
    Platform::get<Alerts>().show({ ErrorTitle, what + QLatin1Char(' ') + result.error() });
    return false;
}

void ListController::insertReminderCreated(const ReminderNode::Ptr &node)
{
    const ReminderNode::Ptr list = selectedList();
    if (!remindersEnabled() || !list || !node || !node->representedObject())
        return;
    const Reminder *reminder = node->representedObject()->reminder();
    // A reminder the list already holds, for example one a rebuild brought in first, is not
    // inserted twice but still selected.
    if (!reminder || !holdsReminder(list, reminder->uid))
        m_tree.insertNode(node, list, insertionRow(list->childNodes()));
    select(m_reminderTable, m_model.indexOf(node));
    emit showRequested();
    // The keyboard goes to the new reminder, and from there to its buttons.
    m_reminderTable.setFocus();
}

void ListController::addList()
{
    // Made in the store's first source; value(0) hands a default-built source when there is none.
    const Result<ReminderList> list
        = m_holder.essStore().createList(NewListTitle, m_holder.essStore().sources().value(0));
    if (!succeeded(list, tr("The list could not be made.")))
        return;
    const ReminderNode::Ptr selected = selectedList();
    // The new list takes the selected list's row, pushing that one down; with none selected it
    // goes first.
    const qsizetype row = selected ? content().indexOf(selected) : 0;
    auto node = ReminderNode::create(ReminderTreeNode::nodeReminderList(list.value().title, list.value()));
    m_tree.insertNode(node, nullptr, row);
    select(m_listTable, m_model.indexOf(node));
}

void ListController::addReminder()
{
    saveNewReminder(NewReminderTitle, QString());
}

void ListController::addReminderOfText(const QString &text)
{
    // "Buy milk\n2 litres" gives the title "Buy milk" and the whole text as notes; "  Call  "
    // gives "Call" and no notes; "\nabc" has an empty first line, so NewReminderTitle with the
    // text as notes.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    saveNewReminder(
        firstLine.isEmpty() ? NewReminderTitle : firstLine, text.trimmed() == firstLine ? QString() : text);
}

void ListController::saveNewReminder(const QString &title, const QString &notes)
{
    if (!remindersEnabled())
        return;
    // With no lists one is made first; if that fails, no list is selected and the next check
    // returns.
    if (content().isEmpty())
        addList();
    if (!selectedList())
        return;
    Reminder reminder;
    reminder.title = title;
    reminder.notes = notes;
    reminder.listId = selectedList()->representedObject()->list()->id;
    if (!succeeded(m_holder.essStore().saveReminder(reminder), tr("The reminder could not be saved.")))
        return;
    insertReminderCreated(reminderNode(reminder));
}

void ListController::removeList()
{
    const ReminderNode::Ptr list = selectedList();
    if (!list
        || !succeeded(m_holder.essStore().removeList(list->representedObject()->list()->id),
            tr("The list could not be removed.")))
        return;
    const qsizetype row = content().indexOf(list);
    m_tree.removeNode(list);
    // Clamped to the last row: removing C from A, B, C selects B (min(2, 1) = 1), and removing the
    // only list gives row -1, an invalid index, so nothing is selected.
    select(m_listTable, m_model.index(int(std::min(row, content().size() - 1)), 0));
}

void ListController::removeReminder()
{
    const ReminderNode::Ptr node = selectedReminder();
    if (!remindersEnabled() || !node)
        return;
    if (succeeded(m_holder.essStore().removeReminder(*node->representedObject()->reminder()),
            tr("The reminder could not be removed.")))
        m_tree.removeNode(node);
}

void ListController::reminderClicked()
{
    // During build the reminder is not handed to the editor again.
    if (m_rebuilding)
        return;
    const ReminderNode::Ptr node = selectedReminder();
    const Reminder *reminder = node ? node->representedObject()->reminder() : nullptr;
    // Sends a copy of the reminder, or nullopt when none is selected.
    emit reminderChosen(reminder ? std::optional(*reminder) : std::nullopt);
}

bool ListController::selectReminder(const QString &uid)
{
    for (const ReminderNode::Ptr &list : content()) {
        for (const ReminderNode::Ptr &node : list->childNodes()) {
            const Reminder *reminder = node->representedObject()->reminder();
            if (!reminder || reminder->uid != uid)
                continue;
            // The list is selected first, which re-roots the reminder view so the reminder's index
            // is under the shown root.
            select(m_listTable, m_model.indexOf(list));
            select(m_reminderTable, m_model.indexOf(node));
            return true;
        }
    }
    return false;
}

void ListController::moveReminders(const ReminderNodeList &reminders, const ReminderNode::Ptr &list)
{
    const QString listId = list->representedObject()->list()->id;
    for (const ReminderNode::Ptr &node : reminders) {
        Reminder moved = *node->representedObject()->reminder();
        // A reminder the store fails to move stays where it was, and the loop goes on with the
        // rest.
        if (!succeeded(
                m_holder.essStore().moveReminder(moved, listId), tr("The reminder could not be moved.")))
            continue;
        m_tree.removeNode(node);
        node->setRepresentedObject(ReminderTreeNode::nodeDataReminder(moved.title, moved));
        // Moved reminders go to the top of the target list, not before its last node as
        // insertionRow would place them.
        m_tree.insertNode(node, list, 0);
    }
    // The target list is chosen afterwards, so the moved reminders are shown.
    select(m_listTable, m_model.indexOf(list));
}

std::shared_ptr<ReminderTreeNode> ListController::nodeForPath(const QList<int> &path) const
{
    if (path.isEmpty())
        return nullptr;
    // The path's first step picks a list, and value gives null past the end; the rest of the path
    // is followed by descendant.
    ReminderNode::Ptr node = content().value(path.first());
    if (node && path.size() > 1)
        node = node->descendant(path.mid(1));
    return node ? node->representedObject() : nullptr;
}
