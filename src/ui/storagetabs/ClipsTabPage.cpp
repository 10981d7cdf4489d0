/*
 * Builds the Clips tab's widgets in code: a horizontal splitter holds the search field and clip
 * table on the left and the clip editor, length label, types view and two menu buttons on the
 * right, under the tab's feature switch. The page only lays out the widgets and hands them out
 * through getters; the controller, created last once every widget exists, fills and connects them
 * when showEvent first wakes it.
 */
#include "ClipsTabPage.h"

#include "model/StringStorage.h"
#include "ui/storagetabs/ClipboardsTabController.h"
#include "ui/storagetabs/StorageTabModels.h"
#include "ui/widgets/FeatureSwitches.h"
#include "ui/widgets/SplitResizeRule.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

ClipsTabPage::ClipsTabPage(Engine &engine, QWidget *parent)
    : QWidget(parent)
    , m_models(new StorageTabModels(StringStorage::ClippingsType, this))
{
    setObjectName(QStringLiteral("ClipsTabPage"));
    m_primary = new QSplitter(Qt::Horizontal, this);
    m_primary->setObjectName(SplitName);
    // Neither side can be dragged shut, so each keeps its minimum width.
    m_primary->setChildrenCollapsible(false);
    m_primary->addWidget(makeListSide());
    m_primary->addWidget(makeClipSide());
    new SplitResizeRule(m_primary, LeftMinimumWidth, RightMinimumWidth);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Clips));
    layout->addWidget(m_primary);
    m_controller = new ClipboardsTabController(*this, engine, this);
}

ClipsTabPage::~ClipsTabPage() = default;

QWidget *ClipsTabPage::makeListSide()
{
    auto *side = new QWidget;
    side->setMinimumWidth(LeftMinimumWidth);
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setAccessibleName(tr("Search Clips"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_clippingsTable = new QTableView;
    m_clippingsTable->setObjectName(QStringLiteral("clippingsTable"));
    m_clippingsTable->setAccessibleName(tr("Clips"));
    m_clippingsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most, which is what the controller's selectedClip relies on when it reads only
    // the first selected row.
    m_clippingsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clips are edited only in the editor on the right, never in the table's cells.
    m_clippingsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the clip's side rather than from cell to cell; the arrows walk the cells.
    m_clippingsTable->setTabKeyNavigation(false);
    // The table then emits customContextMenuRequested with a viewport position instead of showing
    // a default menu; the controller builds the menu.
    m_clippingsTable->setContextMenuPolicy(Qt::CustomContextMenu);
    m_clippingsTable->verticalHeader()->hide();
    m_clippingsTable->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_searchField);
    layout->addWidget(m_clippingsTable);
    return side;
}

QWidget *ClipsTabPage::makeClipSide()
{
    auto *side = new QWidget;
    side->setMinimumWidth(RightMinimumWidth);
    m_clippingText = new TextViewWithPlaceHolder;
    m_clippingText->setObjectName(QStringLiteral("clippingText"));
    m_clippingText->setAccessibleName(tr("Clip Text"));
    m_txtClipCount = new QLabel;
    m_txtClipCount->setObjectName(QStringLiteral("txtClipCount"));
    m_txtClipCount->setAlignment(Qt::AlignCenter);
    m_typesText = new QPlainTextEdit;
    m_typesText->setObjectName(QStringLiteral("typesText"));
    m_typesText->setAccessibleName(tr("Clip Types"));
    m_typesText->setReadOnly(true);
    // Kept short so the editor keeps most of the height.
    m_typesText->setMaximumHeight(80);
    m_exportClips = new QPushButton(tr("Actions"));
    m_exportClips->setObjectName(QStringLiteral("exportClips"));
    m_exportClips->setAccessibleName(tr("Actions"));
    // The menus start empty: the controller fills Actions once at awake and Run Script each time
    // it opens.
    m_exportClips->setMenu(new QMenu(m_exportClips));
    m_scriptClips = new QPushButton(tr("Run Script"));
    m_scriptClips->setObjectName(QStringLiteral("scriptClips"));
    m_scriptClips->setAccessibleName(tr("Run Script"));
    m_scriptClips->setMenu(new QMenu(m_scriptClips));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_exportClips);
    buttons->addStretch();
    buttons->addWidget(m_scriptClips);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the editor all spare height.
    layout->addWidget(m_clippingText, 1);
    layout->addWidget(m_txtClipCount);
    layout->addWidget(m_typesText);
    layout->addLayout(buttons);
    return side;
}

void ClipsTabPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every showing calls awake, but only the first one does anything.
    m_controller->awake();
}
