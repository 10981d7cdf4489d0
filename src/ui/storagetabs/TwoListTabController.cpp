/*
 * Runs a tab made of a storage list, an item list with a name panel, and an editor area supplied
 * by a subclass, all over one StorageTabModels. The subclass provides makeItem, insertItem,
 * showItem, writeItem and setItemName; this class decides when each runs. The models are attached
 * only in wake, which every add and remove calls first. m_current is the item being edited;
 * saveCurrent writes it back when the editor loses focus, before another item or storage is
 * chosen, and when the application quits, but only if the document is marked modified.
 */
#include "TwoListTabController.h"

#include "model/StorageItemsModel.h"
#include "model/StorageListModel.h"
#include "model/StorageRegistry.h"
#include "platform/Alerts.h"
#include "platform/Platform.h"
#include "ui/storagetabs/StorageTabModels.h"
#include "ui/storagetabs/StringStorageCell.h"
#include "ui/widgets/FeatureGate.h"
#include "ui/widgets/SplitResizeRule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Indexes of the stacked panels, in the order makePanels adds them.
enum Panel { StoragePanel, ItemPanel };

QPushButton *makeButton(
    const QString &text, const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    return button;
}

QListView *makeList(const QString &objectName, const QString &accessibleName)
{
    auto *list = new QListView;
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// A refused new item leaves no files behind.
void removeFiles(const StorageItem &item)
{
    QFile::remove(item.filePath());
    QFile::remove(item.descriptionPath());
}

// Compares pointers, so it tells whether this very item object is among the storage's
// descriptions, not one with equal contents; this is how insertNewItem learns whether insertItem
// accepted it.
bool holds(const StringStorage &storage, const StorageItemPtr &item)
{
    for (const StorageItemPtr &held : storage.storageDescription()) {
        if (held == item)
            return true;
    }
    return false;
}

} // namespace

// The primary splitter is parented to the page, so the whole widget tree belongs to it, and
// m_secondary gets its owner when it is added. The subclass must call setEditorArea before any
// item is shown, because showNoItem and the selection handlers use m_editor.
TwoListTabController::TwoListTabController(
    QWidget *page, StorageTabModels &models, const Texts &texts, FeatureSwitches::Feature feature)
    : QObject(page)
    , m_models(models)
    , m_texts(texts)
    , m_gate(new FeatureGate(feature, this))
    , m_primary(new QSplitter(Qt::Horizontal, page))
    , m_secondary(new QSplitter(Qt::Vertical))
{
    m_primary->setObjectName(texts.primarySplitName);
    m_secondary->setObjectName(texts.secondarySplitName);
    m_primary->addWidget(makeStoragesSide());
    m_primary->addWidget(m_secondary);
    m_secondary->addWidget(makeItemsSide());
    // All four buttons go behind the gate, and each handler also checks featureEnabled itself.
    for (QPushButton *button : { m_addStorage, m_removeStorage, m_addItem, m_removeItem })
        m_gate->add(button);
    new SplitResizeRule(m_primary, PrimaryKeptUpTo[0], PrimaryKeptUpTo[1]);
    new SplitResizeRule(m_secondary, SecondaryKeptUpTo[0], SecondaryKeptUpTo[1]);
    // Quitting writes any unsaved edit of the current item.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TwoListTabController::saveCurrent);
}

TwoListTabController::~TwoListTabController() = default;

// A list with its add and remove buttons below it; a click in the list shows the panel.
QVBoxLayout *TwoListTabController::makeListSide(const ListSide &side)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    *side.list = makeList(side.listObject, side.listName);
    layout->addWidget(*side.list, 1);
    auto *buttons = new QHBoxLayout;
    *side.add = makeButton(QStringLiteral("+"), side.addObject, tr("Add %1").arg(side.title), widget);
    *side.remove
        = makeButton(QStringLiteral("-"), side.removeObject, tr("Remove %1").arg(side.title), widget);
    buttons->addWidget(*side.add);
    buttons->addWidget(*side.remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The side's handlers are member pointers, so each side connects its own slots; both clicked
    // and activated show that side's panel.
    connect(*side.add, &QPushButton::clicked, this, side.onAdd);
    connect(*side.remove, &QPushButton::clicked, this, side.onRemove);
    connect(*side.list, &QListView::clicked, this, side.onClick);
    connect(*side.list, &QListView::activated, this, side.onClick);
    return layout;
}

QWidget *TwoListTabController::makeStoragesSide()
{
    // makeListSide returns the layout, and its parent widget is the column that goes into the
    // splitter.
    QWidget *side = makeListSide(
        { m_texts.storagesListName, m_texts.storageTitle, QStringLiteral("storagesTable"),
            QStringLiteral("addStorageButton"), QStringLiteral("removeStorageButton"), &m_storagesTable,
            &m_addStorage, &m_removeStorage, &TwoListTabController::addStorage,
            &TwoListTabController::removeStorage, &TwoListTabController::showStoragePanel })
                        ->parentWidget();
    m_storagesTable->setItemDelegate(new StringStorageCell(m_storagesTable));
    return side;
}

QWidget *TwoListTabController::makeItemsSide()
{
    QVBoxLayout *layout = makeListSide({ m_texts.itemsListName, m_texts.itemTitle,
        QStringLiteral("itemsTable"), QStringLiteral("addItemButton"), QStringLiteral("removeItemButton"),
        &m_itemsTable, &m_addItem, &m_removeItem, &TwoListTabController::addItem,
        &TwoListTabController::removeItem, &TwoListTabController::showItemPanel });
    // The item side puts the name panels below the item list's buttons.
    layout->addWidget(makePanels());
    return layout->parentWidget();
}

// The two panels name the storage or the item: one line each, with its label.
QWidget *TwoListTabController::makePanels()
{
    m_panels = new QStackedWidget;
    // Each panel is one labelled line edit, and the label's buddy makes its mnemonic focus the
    // field; the panel's layout is returned so the item panel's layout can be kept in
    // m_itemPanelLayout.
    auto addPanel = [this](const QString &title, const QString &objectName, QLineEdit *&field) {
        auto *panel = new QWidget;
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(tr("%1 name:").arg(title));
        field = new QLineEdit;
        field->setObjectName(objectName);
        field->setAccessibleName(tr("%1 Name").arg(title));
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field, 1);
        layout->addLayout(row);
        m_panels->addWidget(panel);
        return layout;
    };
    // Added in the order of the Panel enum: the storage panel at 0, the item panel at 1.
    addPanel(m_texts.storageTitle, QStringLiteral("storageTitle"), m_storageTitle);
    m_itemPanelLayout = addPanel(m_texts.itemTitle, QStringLiteral("itemTitle"), m_itemTitle);
    // editingFinished fires on Enter or on losing focus, so a rename happens without a separate
    // button.
    connect(m_storageTitle, &QLineEdit::editingFinished, this, &TwoListTabController::renameStorage);
    connect(m_itemTitle, &QLineEdit::editingFinished, this, &TwoListTabController::renameItem);
    return m_panels;
}

// showNoItem leaves the editor empty and read-only until an item is chosen.
void TwoListTabController::setEditorArea(QWidget *area, QTextEdit *editor)
{
    m_editor = editor;
    m_editor->installEventFilter(this);
    m_secondary->addWidget(area);
    showNoItem();
}

bool TwoListTabController::eventFilter(QObject *watched, QEvent *event)
{
    // Losing focus saves the editor's changes; the event still passes on to the base class, which
    // does not filter it out.
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        saveCurrent();
    return QObject::eventFilter(watched, event);
}

// Runs once: it attaches the models, which makes them read their storages, then wires the
// selection handlers and selects the first storage, which through storageChosen also selects that
// storage's first item. The selection models exist only after setModel, so the connects must come
// after it.
void TwoListTabController::wake()
{
    if (m_awake)
        return;
    m_awake = true;
    m_storagesTable->setModel(&m_models.storages());
    m_itemsTable->setModel(&m_models.proxy());
    m_itemsTable->setModelColumn(StorageItemsModel::NameColumn);
    connect(m_storagesTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) { storageChosen(current.row()); });
    connect(m_itemsTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            // An invalid current index, for example when the list empties, clears the editor.
            if (current.isValid())
                selectItemAtIndex(current.row());
            else
                showNoItem();
        });
    m_panels->setCurrentIndex(StoragePanel);
    if (m_models.storages().rowCount() > 0)
        m_storagesTable->setCurrentIndex(m_models.storages().index(0));
}

StringStoragePtr TwoListTabController::selectedStorage() const
{
    // Before wake there is no selected storage, so the rename and remove handlers do nothing.
    return m_awake ? m_models.items().storage() : StringStoragePtr();
}

void TwoListTabController::storageChosen(int row)
{
    // Saving has to come before showNoItem, which drops m_current and marks the document
    // unmodified; the other order would lose the edit.
    saveCurrent();
    showNoItem();
    m_models.selectStorage(row);
    const StringStoragePtr storage = selectedStorage();
    m_storageTitle->setText(storage ? storage->storageName() : QString());
    if (m_models.proxy().rowCount() > 0)
        selectRow(0);
}

// Maps a row of the filtered view to the items model's row; with a filter that shows only source
// rows 2 and 5, view row 1 gives 5.
int TwoListTabController::sourceRow(int viewRow) const
{
    QSortFilterProxyModel &proxy = m_models.proxy();
    return proxy.mapToSource(proxy.index(viewRow, StorageItemsModel::NameColumn)).row();
}

void TwoListTabController::selectRow(int row)
{
    m_itemsTable->setCurrentIndex(m_models.proxy().index(row, StorageItemsModel::NameColumn));
}

// Rows outside the view are ignored. The previous item is saved before m_current changes. An item
// whose text cannot be shown leaves the editor read-only, and since editorHoldsChanges needs a
// readable editor, that item is never written.
void TwoListTabController::selectItemAtIndex(int row)
{
    if (row < 0 || row >= m_models.proxy().rowCount())
        return;
    saveCurrent();
    m_current = m_models.items().itemAt(sourceRow(row));
    m_editorReadable = m_current && showItem(m_current);
    m_editor->setReadOnly(!m_editorReadable);
    // Whatever showItem did to the document, the newly shown item starts out unmodified.
    markEditorSaved();
    m_itemTitle->setText(
        m_models.proxy().index(row, StorageItemsModel::NameColumn).data(Qt::DisplayRole).toString());
}

void TwoListTabController::showNoItem()
{
    m_current.reset();
    m_editorReadable = false;
    m_editor->clear();
    m_editor->setReadOnly(true);
    markEditorSaved();
    m_itemTitle->clear();
}

bool TwoListTabController::editorHoldsChanges() const
{
    // All three must hold: an item exists, the editor is readable, and the user has changed the
    // document since it was last marked saved.
    return m_current && m_editorReadable && m_editor->document()->isModified();
}

void TwoListTabController::markEditorSaved()
{
    m_editor->document()->setModified(false);
}

void TwoListTabController::saveCurrent()
{
    if (!editorHoldsChanges())
        return;
    writeItem(m_current);
    markEditorSaved();
}

bool TwoListTabController::featureEnabled() const
{
    return m_gate->isOpen();
}

void TwoListTabController::addStorage()
{
    wake();
    if (!featureEnabled())
        return;
    // The new storage takes the storage title as its name. It is then found in the list and
    // selected, which shows it through storageChosen, and the name panel takes focus so it can be
    // renamed.
    const StringStoragePtr storage
        = StorageRegistry::sharedRegistry().createStorageWithName(m_texts.storageTitle, m_models.type());
    StorageListModel &storages = m_models.storages();
    for (int row = 0; row < storages.rowCount(); ++row) {
        if (storages.storageAt(row) == storage)
            m_storagesTable->setCurrentIndex(storages.index(row));
    }
    showStoragePanel();
}

void TwoListTabController::removeStorage()
{
    wake();
    const StringStoragePtr storage = selectedStorage();
    if (!featureEnabled() || !storage)
        return;
    // Saves the item's edit before the storage goes; the registry removes the storage by name and
    // type.
    saveCurrent();
    StorageRegistry::sharedRegistry().removeStorageWithName(storage->storageName(), m_models.type());
    showStoragePanel();
}

void TwoListTabController::addItem()
{
    // The add button respects the gate; addItemWithText, for items made elsewhere, inserts even
    // while the feature is off.
    insertNewItem(QString(), featureEnabled());
}

void TwoListTabController::addItemWithText(const QString &text)
{
    insertNewItem(text, true);
}

// An accepted item leads to the selection of source row 0 through the proxy; a refused item has
// its files removed. showRequested is emitted in every case, and with the feature off the focus
// goes to the item list.
void TwoListTabController::insertNewItem(const QString &text, bool allowed)
{
    wake();
    const StringStoragePtr storage = selectedStorage();
    if (allowed && storage) {
        const StorageItemPtr item = makeItem(*storage, text);
        insertItem(*storage, item);
        // A refusal by insertItem shows up as the item being absent from the storage's
        // descriptions.
        if (holds(*storage, item)) {
            const QModelIndex source = m_models.items().index(0, StorageItemsModel::NameColumn);
            m_itemsTable->setCurrentIndex(m_models.proxy().mapFromSource(source));
        } else {
            removeFiles(*item);
        }
        showItemPanel();
    }
    emit showRequested();
    if (!featureEnabled())
        m_itemsTable->setFocus();
}

void TwoListTabController::removeItem()
{
    wake();
    const StringStoragePtr storage = selectedStorage();
    // Needs the gate open, a selected storage and a current item.
    if (!featureEnabled() || !storage || !m_current)
        return;
    const StorageItemPtr item = m_current;
    // The item is gone before the list moves on, so its text is not written back.
    showNoItem();
    storage->removeStringDescription(item);
    showItemPanel();
}

void TwoListTabController::renameStorage()
{
    const StringStoragePtr storage = selectedStorage();
    if (!storage)
        return;
    const QString name = m_storageTitle->text();
    if (name == storage->storageName())
        return;
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    // An empty name restores the storage's name without any message. A name that another storage
    // of this type already has brings an alert with the duplicate text, and the field then shows
    // the old name again.
    if (name.isEmpty() || registry.storageWithName(name, m_models.type())) {
        if (!name.isEmpty())
            Platform::get<Alerts>().show({ m_texts.alertTitle, m_texts.duplicateStorageText }, {});
        m_storageTitle->setText(storage->storageName());
        return;
    }
    registry.renameStorage(storage, name);
}

// A name another item of the storage has is refused, and the field shows the item's name again.
void TwoListTabController::renameItem()
{
    const StringStoragePtr storage = selectedStorage();
    const QString shown = m_itemsTable->currentIndex().data(Qt::DisplayRole).toString();
    // The name shown in the list is the item's current one; when the field still holds it, or
    // there is no item, nothing happens.
    if (!m_current || !storage || shown == m_itemTitle->text())
        return;
    const QString name = m_itemTitle->text();
    // Shown again first: the refusal's alert takes the focus, and the field must not offer the name twice.
    m_itemTitle->setText(shown);
    // setItemName decides: on success the field shows the new name again, otherwise it keeps the
    // old one.
    if (setItemName(*storage, m_current, name))
        m_itemTitle->setText(name);
}

void TwoListTabController::showStoragePanel()
{
    m_panels->setCurrentIndex(StoragePanel);
    // Each panel takes the focus, so typing goes straight into its name field.
    m_storageTitle->setFocus();
}

void TwoListTabController::showItemPanel()
{
    m_panels->setCurrentIndex(ItemPanel);
    m_itemTitle->setFocus();
}
