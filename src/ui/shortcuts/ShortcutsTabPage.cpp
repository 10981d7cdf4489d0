/*
 * Builds the whole Shortcuts tab in the constructor: two lists sharing one filter proxy over the
 * shortcut tree, and a stack of two panels, for a group or a shortcut, all inside two splitters.
 * Widgets are made without parents and get one when they join a layout. The accessors hand them to
 * the controllers and tool classes, which is why the layouts of the editor column and of the
 * plain-or-styled row are kept too. The two controllers are made last, once every widget they take
 * exists.
 */
#include "ShortcutsTabPage.h"

#include "model/MDict.h"
#include "model/ShortcutTreeModel.h"
#include "ui/shortcuts/AppTableController.h"
#include "ui/shortcuts/FoldersController.h"
#include "ui/shortcuts/ShortcutFilterModel.h"
#include "ui/shortcuts/ShortcutTreeNodeCell.h"
#include "ui/widgets/FeatureSwitches.h"
#include "ui/widgets/SplitResizeRule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Members are built in declaration order, so m_model exists before the proxy is given it.
ShortcutsTabPage::ShortcutsTabPage(QWidget *parent)
    : QWidget(parent)
    , m_model(std::make_unique<ShortcutTreeModel>(MDict::instance()))
    , m_proxy(std::make_unique<ShortcutFilterModel>(*m_model))
    , m_primary(new QSplitter(Qt::Horizontal))
    , m_secondary(new QSplitter(Qt::Vertical))
{
    setObjectName(QStringLiteral("ShortcutsTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Shortcuts));
    layout->addWidget(m_primary, 1);
    // The group list goes on the left, and the shortcut list over the panels goes on the right.
    m_primary->addWidget(makeGroupList());
    m_primary->addWidget(m_secondary);
    m_secondary->addWidget(makeShortcutList());
    m_panels = new QStackedWidget;
    // Stack index 0 is the group panel and index 1 is the shortcut panel, by the order they are
    // added.
    m_panels->addWidget(makeGroupPanel());
    m_panels->addWidget(makeShortcutPanel());
    m_secondary->addWidget(m_panels);
    // The lists keep their size while the window changes, down to where the editor needs the room, and
    // neither side can be pushed out of sight.
    for (QSplitter *splitter : { m_primary, m_secondary })
        splitter->setChildrenCollapsible(false);
    new SplitResizeRule(m_primary, ListsKeptUpTo[0], ListsKeptUpTo[1]);
    new SplitResizeRule(m_secondary, PanelsKeptUpTo[0], PanelsKeptUpTo[1]);
    m_folders = new FoldersController(*this, this);
    // Needs the FoldersController and the application list from makeGroupPanel, so it comes after
    // both.
    m_apps = new AppTableController(*m_folders, *m_appTable, this);
}

// Deleting the splitter takes every view with it and removes it from the page's children, so the
// page's own cleanup does not reach the views again. The unique_ptr members then go in reverse
// order, the proxy before the model.
ShortcutsTabPage::~ShortcutsTabPage()
{
    // The views and controllers go before the models they use.
    delete m_primary;
    // m_apps holds a reference to the FoldersController, so it is deleted first.
    delete m_apps;
    delete m_folders;
}

QSortFilterProxyModel &ShortcutsTabPage::proxy() const
{
    // The same object as filterModel(), seen as its base class.
    return *m_proxy;
}

QAbstractButton *ShortcutsTabPage::makeButton(const QString &objectName, const QString &accessibleName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    // The text follows the object name: "addGroupButton" gets "+", while "removeGroupButton" or
    // any other name gets a minus sign.
    button->setText(objectName.startsWith(QLatin1String("add")) ? QStringLiteral("+") : QStringLiteral("−"));
    return button;
}

// A list over the filtered tree with its add and remove buttons below it.
static QWidget *listWithButtons(QListView *list, QAbstractButton *add, QAbstractButton *remove)
{
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    // Drops in an item view land on its viewport, so the viewport accepts them as well.
    list->viewport()->setAcceptDrops(true);
    // A drag within the list moves items unless another action is chosen.
    list->setDefaultDropAction(Qt::MoveAction);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list takes the spare height, and the stretch keeps the buttons at the left.
    layout->addWidget(list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    return box;
}

QWidget *ShortcutsTabPage::makeGroupList()
{
    m_foldersTable = new QListView;
    m_foldersTable->setObjectName(QStringLiteral("foldersTable"));
    m_foldersTable->setAccessibleName(tr("Groups"));
    // Both lists use the same proxy, so one filter change reaches both.
    m_foldersTable->setModel(m_proxy.get());
    // The delegate is a child of its view and is deleted with it.
    m_foldersTable->setItemDelegate(new ShortcutTreeNodeCell(m_foldersTable));
    m_addGroupButton = makeButton(QStringLiteral("addGroupButton"), tr("Add Group"));
    m_removeGroupButton = makeButton(QStringLiteral("removeGroupButton"), tr("Remove Group"));
    return listWithButtons(m_foldersTable, m_addGroupButton, m_removeGroupButton);
}

QWidget *ShortcutsTabPage::makeShortcutList()
{
    m_shortcutsTable = new QListView;
    m_shortcutsTable->setObjectName(QStringLiteral("shortcutsTable"));
    m_shortcutsTable->setAccessibleName(tr("Shortcuts"));
    m_shortcutsTable->setModel(m_proxy.get());
    m_shortcutsTable->setItemDelegate(new ShortcutTreeNodeCell(m_shortcutsTable));
    m_addShortcutButton = makeButton(QStringLiteral("addShortcutButton"), tr("Add Shortcut"));
    m_removeShortcutButton = makeButton(QStringLiteral("removeShortcutButton"), tr("Remove Shortcut"));
    return listWithButtons(m_shortcutsTable, m_addShortcutButton, m_removeShortcutButton);
}

QWidget *ShortcutsTabPage::makeGroupPanel()
{
    m_groupView = new QWidget;
    m_groupView->setObjectName(QStringLiteral("GroupView"));
    auto *layout = new QVBoxLayout(m_groupView);
    auto *title = new QLabel(tr("Group"));
    title->setObjectName(QStringLiteral("groupTitle"));
    layout->addWidget(title);
    m_groupTxt = new QLineEdit;
    m_groupTxt->setObjectName(QStringLiteral("groupTxt"));
    m_groupTxt->setAccessibleName(tr("Group Name"));
    layout->addWidget(m_groupTxt);
    m_appStatusButtons = new QButtonGroup(m_groupView);
    const QStringList rules = { tr("In all applications"), tr("In all but the ticked applications"),
        tr("Only in the ticked applications") };
    for (int rule = 0; rule < rules.size(); ++rule) {
        auto *radio = new QRadioButton(rules.at(rule));
        radio->setObjectName(QStringLiteral("appStatus%1").arg(rule));
        // Each button's id is its index in rules, 0 to 2; no button is checked here.
        m_appStatusButtons->addButton(radio, rule);
        layout->addWidget(radio);
    }
    m_appTable = new QTreeView;
    m_appTable->setObjectName(QStringLiteral("appTable"));
    m_appTable->setAccessibleName(tr("Applications"));
    // A flat list with no header and no editing in place.
    m_appTable->setRootIsDecorated(false);
    m_appTable->setHeaderHidden(true);
    m_appTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_appTable, 1);
    return m_groupView;
}

QWidget *ShortcutsTabPage::makeShortcutPanel()
{
    m_shortcutView = new QWidget;
    m_shortcutView->setObjectName(QStringLiteral("shotcutView"));
    auto *layout = new QVBoxLayout(m_shortcutView);
    auto *title = new QLabel(tr("Shortcut"));
    title->setObjectName(QStringLiteral("shortcutTitle"));
    layout->addWidget(title);
    // The editor takes the panel's spare height.
    layout->addWidget(makeEditor(), 1);
    // One row for both, which leaves the shortcut list above the panel its height.
    auto *details = new QHBoxLayout;
    m_nametxt = new QLineEdit;
    m_nametxt->setObjectName(QStringLiteral("nametxt"));
    m_nametxt->setAccessibleName(tr("Label"));
    auto *caption = new QLabel(tr("Label:"));
    // Ties the caption to the field it names.
    caption->setBuddy(m_nametxt);
    details->addWidget(caption);
    details->addWidget(m_nametxt, 1);
    m_spaceafterexpansion = new QCheckBox(tr("Insert a space after the expansion"));
    m_spaceafterexpansion->setObjectName(QStringLiteral("spaceafterexpansion"));
    details->addWidget(m_spaceafterexpansion);
    layout->addLayout(details);
    return m_shortcutView;
}

QWidget *ShortcutsTabPage::makeEditor()
{
    auto *editor = new QWidget;
    auto *layout = new QVBoxLayout(editor);
    // Kept so ShortcutTabTools can put its font toolbar into this column.
    m_editorLayout = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    m_replaceTextField = new QLineEdit;
    m_replaceTextField->setObjectName(QStringLiteral("replaceTextField"));
    m_replaceTextField->setAccessibleName(tr("Abbreviation"));
    layout->addWidget(m_replaceTextField);
    auto *choices = new QHBoxLayout;
    m_choicesLayout = choices;
    m_ptRadioBtn = new QRadioButton;
    m_rtfRadioBtn = new QRadioButton;
    m_ptRadioBtn->setObjectName(QStringLiteral("ptRadioBtn"));
    m_rtfRadioBtn->setObjectName(QStringLiteral("rtfRadioBtn"));
    // Plain is the starting choice, so the plain editor, at stack index 0, shows first.
    m_ptRadioBtn->setChecked(true);
    choices->addWidget(m_ptRadioBtn);
    choices->addWidget(m_rtfRadioBtn);
    choices->addStretch();
    layout->addLayout(choices);
    m_expansionViews = new QStackedWidget;
    m_withPlainTextView = new TextViewWithPlaceHolder;
    // Formatting pasted or dropped into the plain editor is stripped.
    m_withPlainTextView->setAcceptRichText(false);
    m_withRTFTextView = new TextViewWithPlaceHolder;
    m_withPlainTextView->setObjectName(QStringLiteral("withPlainTextView"));
    m_withRTFTextView->setObjectName(QStringLiteral("withRTFTextView"));
    m_withPlainTextView->setAccessibleName(tr("Expansion"));
    m_withRTFTextView->setAccessibleName(tr("Expansion"));
    m_expansionViews->addWidget(m_withPlainTextView);
    m_expansionViews->addWidget(m_withRTFTextView);
    // Index 1 is the styled editor, which matches the order the editors are added to the stack.
    connect(m_rtfRadioBtn, &QRadioButton::toggled, m_expansionViews,
        [this](bool styled) { m_expansionViews->setCurrentIndex(styled ? 1 : 0); });
    layout->addWidget(m_expansionViews, 1);
    // Tab leads from the abbreviation to the editor in use; the hidden one is skipped.
    setTabOrder(m_replaceTextField, m_withPlainTextView);
    setTabOrder(m_withPlainTextView, m_withRTFTextView);
    return editor;
}

void ShortcutsTabPage::insertShortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut)
{
    m_folders->insertShortcutCreated(shortcut);
}

void ShortcutsTabPage::insertTextIntoTextView(const QString &text)
{
    const bool styled = m_rtfRadioBtn->isChecked() && !m_ptRadioBtn->isChecked();
    TextViewWithPlaceHolder *editor = styled ? m_withRTFTextView : m_withPlainTextView;
    // The text goes in as plain text at the caret, so any markup in it is not read as formatting.
    editor->insertPlainText(text);
}
