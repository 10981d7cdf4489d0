/*
 * Builds the Shortcuts tab: the feature switch above a side-by-side split whose right side is a
 * stacked split, with the expansion editor as its bottom pane. The editor holds the abbreviation
 * field, two radio buttons and a plain and a styled text view in a stack that follows the styled
 * button. The shortcut tree model and its filtering proxy are made together on first use through
 * proxy(); model() goes through proxy() so that both always exist. New shortcuts go into the first
 * group of the shortcut tree.
 */
#include "ShortcutsTabPage.h"

#include "model/MDict.h"
#include "model/ShortcutTreeModel.h"
#include "settings/FeatureSwitches.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

ShortcutsTabPage::ShortcutsTabPage(QWidget *parent)
    : QWidget(parent)
    , m_primary(new QSplitter(Qt::Horizontal, this))
    , m_secondary(new QSplitter(Qt::Vertical))
{
    setObjectName(QStringLiteral("ShortcutsTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Shortcuts));
    layout->addWidget(m_primary);
    // Each split's first pane is an empty placeholder widget.
    m_primary->addWidget(new QWidget);
    m_primary->addWidget(m_secondary);
    m_secondary->addWidget(new QWidget);
    m_secondary->addWidget(makeEditor());
    // The editor side takes what the window gains.
    m_primary->setStretchFactor(1, 1);
    m_secondary->setStretchFactor(1, 1);
}

ShortcutsTabPage::~ShortcutsTabPage() = default;

ShortcutTreeModel &ShortcutsTabPage::model()
{
    // Called for its side effect: it makes the model and the proxy if neither exists yet.
    proxy();
    return *m_model;
}

QSortFilterProxyModel &ShortcutsTabPage::proxy()
{
    // Both are made together, so a set proxy also means a set model.
    if (!m_proxy) {
        m_model = std::make_unique<ShortcutTreeModel>(MDict::instance());
        m_proxy = std::make_unique<QSortFilterProxyModel>();
        m_proxy->setSourceModel(m_model.get());
        // A group stays while one of its shortcuts matches.
        m_proxy->setRecursiveFilteringEnabled(true);
        m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    }
    return *m_proxy;
}

QWidget *ShortcutsTabPage::leftView() const
{
    return m_primary->widget(0);
}

QWidget *ShortcutsTabPage::rightView() const
{
    return m_primary->widget(1);
}

QWidget *ShortcutsTabPage::topView() const
{
    return m_secondary->widget(0);
}

QWidget *ShortcutsTabPage::bottomView() const
{
    return m_secondary->widget(1);
}

QWidget *ShortcutsTabPage::makeEditor()
{
    auto *editor = new QWidget;
    auto *layout = new QVBoxLayout(editor);
    m_replaceTextField = new QLineEdit;
    m_replaceTextField->setObjectName(QStringLiteral("replaceTextField"));
    layout->addWidget(m_replaceTextField);
    auto *choices = new QHBoxLayout;
    m_ptRadioBtn = new QRadioButton;
    m_rtfRadioBtn = new QRadioButton;
    m_ptRadioBtn->setObjectName(QStringLiteral("ptRadioBtn"));
    m_rtfRadioBtn->setObjectName(QStringLiteral("rtfRadioBtn"));
    // Plain text is the starting choice, matching the stack's first view.
    m_ptRadioBtn->setChecked(true);
    choices->addWidget(m_ptRadioBtn);
    choices->addWidget(m_rtfRadioBtn);
    choices->addStretch();
    layout->addLayout(choices);
    auto *views = new QStackedWidget;
    m_withPlainTextView = new QTextEdit;
    // The plain view accepts no rich text, so pasted formatting is dropped there.
    m_withPlainTextView->setAcceptRichText(false);
    m_withRTFTextView = new QTextEdit;
    m_withPlainTextView->setObjectName(QStringLiteral("withPlainTextView"));
    m_withRTFTextView->setObjectName(QStringLiteral("withRTFTextView"));
    views->addWidget(m_withPlainTextView);
    views->addWidget(m_withRTFTextView);
    // Index 0 is the plain view and 1 the styled one, switched whenever the styled button toggles.
    connect(m_rtfRadioBtn, &QRadioButton::toggled, views,
        [views](bool styled) { views->setCurrentIndex(styled ? 1 : 0); });
    layout->addWidget(views, 1);
    return editor;
}

bool ShortcutsTabPage::insertShortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut)
{
    // The first root holding a container counts as the current group; roots without one are passed
    // over.
    for (const ShortcutNode::Ptr &root : MDict::mainContent()) {
        if (root->representedObject() && root->representedObject()->isContainer()) {
            // Inserted at the child count, which puts it after the group's last shortcut.
            MDict::instance().insertNode(ShortcutNode::create(shortcut), root, root->childNodes().size());
            return true;
        }
    }
    return false;
}
