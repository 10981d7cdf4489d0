/*
 * Builds the Reminders tab page out of two single-selection lists drawn by ReminderTreeNodeCell, a
 * ListController that fills them and handles the four add and remove buttons, and a ReminderEditor
 * that shows whatever reminder the controller reports as chosen. The lists column sits in the
 * primary splitter beside the secondary splitter, which holds the reminders column and the editor.
 * Only the two reminder buttons go behind the Reminders feature gate.
 */
#include "RemindersTabPage.h"

#include "ui/storagetabs/ListController.h"
#include "ui/storagetabs/ReminderEditor.h"
#include "ui/storagetabs/ReminderTreeNodeCell.h"
#include "ui/widgets/FeatureGate.h"
#include "ui/widgets/FeatureSwitches.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The accessible name also serves as the tooltip, so a button labelled only with a symbol such as
// "+" still has a spoken and a hovered description.
QPushButton *button(const QString &objectName, const QString &text, const QString &accessibleName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    return button;
}

// The delegate is parented to the view, so it is destroyed along with it; edit triggers are off,
// so rows cannot be renamed in place.
QListView *table(const QString &objectName, const QString &accessibleName)
{
    auto *table = new QListView;
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->setItemDelegate(new ReminderTreeNodeCell(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    return table;
}

} // namespace

// The splitters and the editor start with no parent; adding them to the splitters and the layout
// below gives them their owner.
RemindersTabPage::RemindersTabPage(RDict &tree, EKReminderStoreHolder &holder, QWidget *parent)
    : QWidget(parent)
    , m_primary(new QSplitter(Qt::Horizontal))
    , m_secondary(new QSplitter(Qt::Horizontal))
    , m_editor(new ReminderEditor(holder))
{
    setObjectName(QStringLiteral("RemindersTabPage"));
    m_primary->setObjectName(PrimarySplitName);
    m_secondary->setObjectName(SecondarySplitName);
    QListView *lists = table(QStringLiteral("listTable"), tr("Reminder lists"));
    QListView *reminders = table(QStringLiteral("reminderTable"), tr("Reminders"));
    // A reminder dragged onto another list moves there.
    reminders->setDragEnabled(true);
    reminders->setDragDropMode(QAbstractItemView::DragOnly);
    reminders->setDefaultDropAction(Qt::MoveAction);
    lists->setAcceptDrops(true);
    lists->setDragDropMode(QAbstractItemView::DropOnly);
    lists->setDropIndicatorShown(true);
    // The controller has to exist before the connect below and the button connections; it takes
    // both views by reference and is owned by this page.
    m_controller = new ListController(tree, holder, *lists, *reminders, this);
    // An empty optional reaching setReminder leaves the editor blank and disabled.
    connect(m_controller, &ListController::reminderChosen, m_editor, &ReminderEditor::setReminder);

    QPushButton *addList = button(QStringLiteral("addListButton"), QStringLiteral("+"), tr("Add list"));
    QPushButton *removeList
        = button(QStringLiteral("removeListButton"), QStringLiteral("−"), tr("Remove list"));
    QPushButton *addReminder
        = button(QStringLiteral("addReminderButton"), QStringLiteral("+"), tr("Add reminder"));
    QPushButton *removeReminder
        = button(QStringLiteral("removeReminderButton"), QStringLiteral("−"), tr("Remove reminder"));
    // The lists may be changed while reminders are off; the reminders may not.
    auto *gate = new FeatureGate(FeatureSwitches::Reminders, this);
    for (QPushButton *button : { addReminder, removeReminder })
        gate->add(button);
    connect(addList, &QPushButton::clicked, m_controller, &ListController::addList);
    connect(removeList, &QPushButton::clicked, m_controller, &ListController::removeList);
    connect(addReminder, &QPushButton::clicked, m_controller, &ListController::addReminder);
    connect(removeReminder, &QPushButton::clicked, m_controller, &ListController::removeReminder);

    m_secondary->addWidget(makeColumn(reminders, addReminder, removeReminder));
    m_secondary->addWidget(m_editor);
    // The editor, at index 1, takes any extra width when the window grows, while the reminders
    // column keeps its width.
    m_secondary->setStretchFactor(1, 1);
    m_primary->addWidget(makeColumn(lists, addList, removeList));
    m_primary->addWidget(m_secondary);
    // Likewise the secondary splitter, not the lists column, takes the primary splitter's extra
    // width.
    m_primary->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Reminders));
    // Stretch 1 gives the splitters all the height left over below the feature switch.
    layout->addWidget(m_primary, 1);
    // The keyboard goes from the lists to their buttons, then to the reminders and theirs.
    setTabOrder(lists, addList);
    setTabOrder(addList, removeList);
    setTabOrder(removeList, reminders);
    setTabOrder(reminders, addReminder);
    setTabOrder(addReminder, removeReminder);
    setTabOrder(removeReminder, m_editor);
}

// Stacks a list above a row holding its two buttons, which the trailing stretch pushes to the
// left; with zero margins the column lines up with the splitter's edges, and the list takes all
// spare height.
QWidget *RemindersTabPage::makeColumn(QListView *table, QPushButton *add, QPushButton *remove)
{
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);
    return column;
}
