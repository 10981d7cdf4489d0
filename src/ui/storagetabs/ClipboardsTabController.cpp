/*
 * Drives the Clips tab page: awake binds the page's item model to the clip history, wraps it in
 * the shown-clips model the table displays, wires the widgets, storage registry and notifications,
 * fills the Actions menu and selects the first row. A change of row goes through
 * selectedRowChanged, which saves any edit to the clip being left before showClip loads the next,
 * so m_current and m_currentReadable describe what the editor holds. The menu actions act on the
 * selected clip rather than m_current and hand its text to ClipSharing, the shortcutCreated
 * signal, a notes group or the engine.
 */
#include "ClipboardsTabController.h"

#include "engine/Engine.h"
#include "foundation/NotificationCenter.h"
#include "foundation/StyledText.h"
#include "model/HistoryClips.h"
#include "model/MSettings.h"
#include "model/StorageItemsModel.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "model/StyledItem.h"
#include "platform/Clock.h"
#include "ui/storagetabs/ClipSharing.h"
#include "ui/storagetabs/ClipsTabPage.h"
#include "ui/storagetabs/ShownClipsModel.h"
#include "ui/storagetabs/StorageTabModels.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Null both for a null item and for an item that is not a StyledItem; callers use this to tell
// clips whose text can be read from the rest.
const StyledItem *styledItem(const StorageItemPtr &item)
{
    return dynamic_cast<const StyledItem *>(item.data());
}

} // namespace

// Both helpers are QObject children of the controller and go with it; no storage is attached and
// nothing is connected until awake.
ClipboardsTabController::ClipboardsTabController(ClipsTabPage &page, Engine &engine, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_shown(new ShownClipsModel(this))
    , m_sharing(new ClipSharing(engine, this))
    , m_engine(engine)
{ }

ClipboardsTabController::~ClipboardsTabController() = default;

QLineEdit *ClipboardsTabController::searchField() const
{
    return m_page.searchField();
}

StringStoragePtr ClipboardsTabController::clipStorage()
{
    // value(0) gives a null pointer when the registry has no clippings storage, so every caller
    // must cope with a null history.
    return StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ClippingsType).value(0);
}

void ClipboardsTabController::awake()
{
    if (m_awake)
        return;
    m_awake = true;
    // The storage is set before setClips so the shown model starts from the current history.
    m_page.models().items().setStorage(clipStorage());
    m_shown->setClips(&m_page.models().items());
    m_shown->showNewest(MSettings::instance().noClipsManager());
    // Setting the model gives the table the selection model that connectWidgets connects to, so
    // this has to come before connectWidgets.
    m_page.clippingsTable()->setModel(m_shown);
    connectWidgets();
    observeNotifications();
    fillActionsMenu();
    // Does nothing when the history is empty, since row 0 is then out of range.
    selectClippingAtIndex(0);
}

void ClipboardsTabController::connectWidgets()
{
    connect(m_page.clippingsTable()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &ClipboardsTabController::selectedRowChanged);
    connect(m_page.clippingsTable(), &QWidget::customContextMenuRequested, this,
        &ClipboardsTabController::showContextMenu);
    connect(m_page.searchField(), &QLineEdit::textEdited, this, &ClipboardsTabController::search);
    connect(
        m_page.scriptClips()->menu(), &QMenu::aboutToShow, this, &ClipboardsTabController::fillScriptsMenu);
    // Adding, removing or resetting any storage can change which clippings storage comes first, so
    // all three lead to followClipStorage.
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    connect(&registry, &StorageRegistry::storageAdded, this, &ClipboardsTabController::followClipStorage);
    connect(&registry, &StorageRegistry::storageRemoved, this, &ClipboardsTabController::followClipStorage);
    connect(&registry, &StorageRegistry::storagesReset, this, &ClipboardsTabController::followClipStorage);
    // Keeps an unsaved edit when the application quits.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ClipboardsTabController::applicationWillTerminate);
}

void ClipboardsTabController::observeNotifications()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        MSettings::AdjustClipNotification, this, [this](const Notification &) { movetoTop(); });
    center.addObserver(
        Engine::DeleteWasPressedNotification, this, [this](const Notification &) { removeClip(); });
    center.addObserver(StringStorage::StorageUpdatedNotification, this,
        [this](const Notification &) { clipStorageUpdated(); });
}

void ClipboardsTabController::fillActionsMenu()
{
    QMenu *menu = m_page.exportClips()->menu();
    menu->addAction(CopyToShortcutsTitle, this, &ClipboardsTabController::copyToShortcuts);
    menu->addAction(CopyToNotesTitle, this, &ClipboardsTabController::copyToNotes);
    menu->addAction(ShareOnFacebookTitle, this, &ClipboardsTabController::shareOnFacebook);
    menu->addAction(ShareOnTwitterTitle, this, &ClipboardsTabController::shareOnTwitter);
    menu->addAction(ShareOnPastebinTitle, this, &ClipboardsTabController::shareOnPastebin);
}

// Filled each time it opens, so it lists the scripts as they are now.
void ClipboardsTabController::fillScriptsMenu()
{
    QMenu *menu = m_page.scriptClips()->menu();
    // The old actions are dropped first, otherwise each opening would append the script list
    // again.
    menu->clear();
    for (const QString &name : Engine::scriptNames())
        menu->addAction(name, this, [this, name] { runScript(name); });
}

void ClipboardsTabController::followClipStorage()
{
    StorageItemsModel &items = m_page.models().items();
    // Set only when the first clippings storage has changed, so an unchanged storage is not set
    // again.
    if (const StringStoragePtr storage = clipStorage(); items.storage() != storage)
        items.setStorage(storage);
}

StorageItemPtr ClipboardsTabController::selectedClip() const
{
    const QTableView *table = m_page.clippingsTable();
    // Before awake sets the model the table has no selection model, and no clip is selected.
    if (!table->selectionModel())
        return {};
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    // The table allows a single row, so the first selected row is the only one; clipAt maps the
    // shown row to its clip.
    return rows.isEmpty() ? StorageItemPtr() : m_shown->clipAt(rows.first().row());
}

void ClipboardsTabController::selectClippingAtIndex(int row)
{
    // A row of -1, as indexAt gives for a click below the last row, falls out here and changes
    // nothing.
    if (row < 0 || row >= m_shown->rowCount())
        return;
    QItemSelectionModel *selection = m_page.clippingsTable()->selectionModel();
    const QModelIndex index = m_shown->index(row, 0);
    // When the row is already current and still holds the clip the editor shows, only the row's
    // selection is restored, and the editor and its unsaved text are left alone.
    if (selection->currentIndex().row() == row && m_current == m_shown->clipAt(row)) {
        selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ClipboardsTabController::selectedRowChanged()
{
    // The signal's indexes are not used; the current index is read again, and an invalid one (row
    // -1) is ignored.
    const int row = m_page.clippingsTable()->selectionModel()->currentIndex().row();
    if (row < 0 || row >= m_shown->rowCount())
        return;
    // Must run before showClip, which clears the editor and m_current; without it the text typed
    // into the clip being left would be lost.
    saveEditedClip(true);
    showClip(m_shown->clipAt(row));
}

void ClipboardsTabController::showClip(const StorageItemPtr &clip)
{
    // Everything is cleared first, so a clip without text shows none of the previous clip's text,
    // length or types.
    clearEditor();
    m_current = clip;
    const StyledItem *styled = styledItem(clip);
    const std::optional<StyledText> text = styled ? styled->string() : std::nullopt;
    // True even for an empty text: a readable empty clip can still be edited and saved, while an
    // unreadable one never is.
    m_currentReadable = text.has_value();
    QTextEdit *editor = m_page.clippingText();
    if (text && !text->string().isEmpty())
        text->toDocument(*editor->document());
    // Loading the text counts as no edit, so saveEditedClip will not write back an unchanged text.
    editor->document()->setModified(false);
    // Counted in UTF-16 units of the plain text, for example a 12-character clip shows "Chars:
    // 12"; a length of 0 leaves the label empty.
    const qsizetype length = text ? text->convertToString().size() : 0;
    m_page.txtClipCount()->setText(length > 0 ? CharsFormat.arg(length) : QString());
    // Each type the clip came with goes on its own line.
    m_page.typesText()->setPlainText(clip->context().toStringList().join(QLatin1Char('\n')));
}

void ClipboardsTabController::clearEditor()
{
    m_current.reset();
    m_currentReadable = false;
    m_page.clippingText()->clear();
    m_page.clippingText()->document()->setModified(false);
    m_page.txtClipCount()->clear();
    m_page.typesText()->clear();
}

void ClipboardsTabController::saveEditedClip(bool renameAndDate)
{
    QTextDocument *document = m_page.clippingText()->document();
    // styledItem hands out a const pointer for its read-only callers; here the clip's text, name
    // and date are changed.
    auto *clip = const_cast<StyledItem *>(styledItem(m_current));
    // Nothing is written unless there is a styled clip, its text could be read, and the user
    // changed the editor since it was loaded.
    if (!clip || !m_currentReadable || !document->isModified())
        return;
    const StyledText text = StyledText::fromDocument(*document);
    // Cleared at once, so a second call, such as at quit right after a row change, does not write
    // the same text again.
    document->setModified(false);
    clip->setString(text);
    if (!renameAndDate)
        return;
    // The name is taken from the new text and the date set to now; only this path asks the
    // registry to synchronize.
    clip->setName(PlainOrStyledText(StringsRegistry::nameForString(text)));
    clip->setDateModified(Platform::get<Clock>().now());
    StorageRegistry::sharedRegistry().synchronize();
}

void ClipboardsTabController::search(const QString &text)
{
    m_shown->search(text);
}

void ClipboardsTabController::clipStorageUpdated()
{
    followClipStorage();
    // A programmatic clear does not emit textEdited, so the search is not run again; showNewest
    // drops it instead.
    m_page.searchField()->clear();
    m_shown->showNewest(MSettings::instance().noClipsManager());
    // With no rows left, nothing would trigger showing a clip, so the edit is saved and the editor
    // emptied here.
    if (m_shown->rowCount() == 0) {
        saveEditedClip(true);
        clearEditor();
    } else if (!m_page.clippingsTable()->selectionModel()->hasSelection()) {
        selectClippingAtIndex(0);
    }
}

void ClipboardsTabController::applicationWillTerminate()
{
    saveEditedClip(false);
}

std::optional<QString> ClipboardsTabController::selectedPlainText() const
{
    const StyledItem *clip = styledItem(selectedClip());
    const std::optional<StyledText> text = clip ? clip->string() : std::nullopt;
    return text ? std::optional(text->convertToString()) : std::nullopt;
}

void ClipboardsTabController::copyToShortcuts()
{
    const StyledItem *clip = styledItem(selectedClip());
    // The shortcut gets the styled text, not the plain conversion the sharing actions use.
    if (const std::optional<StyledText> text = clip ? clip->string() : std::nullopt)
        emit shortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), PlainOrStyledText(*text)));
}

void ClipboardsTabController::copyToNotes()
{
    const StorageItemPtr clip = selectedClip();
    if (!clip)
        return;
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    // The Notes tab's group, or the first group while that tab has chosen none (it wakes when first shown).
    const auto selectedGroup = [this, &registry] {
        const StringStoragePtr chosen = m_notesGroup ? m_notesGroup() : StringStoragePtr();
        return chosen ? chosen : registry.storagesWithType(StringStorage::NotesType).value(0);
    };
    StringStoragePtr group = selectedGroup();
    // With no notes group at all, one is created under NewNotesGroupName and the lookup is
    // repeated; if that still finds none, nothing is inserted.
    if (!group) {
        registry.createStorageWithName(NewNotesGroupName, StringStorage::NotesType);
        group = selectedGroup();
    }
    if (group)
        group->insertNoteDescription(clip);
}

void ClipboardsTabController::shareOnTwitter()
{
    if (const std::optional<QString> text = selectedPlainText())
        m_sharing->shareOnTwitter(*text);
}

void ClipboardsTabController::shareOnFacebook()
{
    if (const std::optional<QString> text = selectedPlainText())
        m_sharing->shareOnFacebook(*text);
}

void ClipboardsTabController::shareOnPastebin()
{
    const StyledItem *clip = styledItem(selectedClip());
    const std::optional<QString> text = selectedPlainText();
    if (!clip || !text)
        return;
    const std::optional<PlainOrStyledText> name = clip->name();
    // A clip without a name is posted with an empty name.
    m_sharing->shareOnPastebin(name ? name->convertToString() : QString(), *text);
}

void ClipboardsTabController::runScript(const QString &name)
{
    if (const StorageItemPtr clip = selectedClip())
        m_engine.runScriptsOnClip(name, clip);
}

void ClipboardsTabController::movetoTop()
{
    const StringStoragePtr storage = m_page.models().items().storage();
    const StorageItemPtr clip = selectedClip();
    // storageIndexOf turns the shown row into the storage's index, which differs from it while a
    // search filters the list.
    if (storage && clip)
        storage->stringMoveTop(clip, m_shown->storageIndexOf(m_page.clippingsTable()->currentIndex().row()));
}

void ClipboardsTabController::removeClip()
{
    const StringStoragePtr storage = m_page.models().items().storage();
    // The Delete notification arrives wherever the key was pressed; the focus check keeps a Delete
    // typed in the editor or search field from removing the clip.
    if (storage && selectedClip() && m_page.clippingsTable()->hasFocus())
        storage->removePastedClip(m_shown->storageIndexOf(m_page.clippingsTable()->currentIndex().row()));
}

void ClipboardsTabController::deleteClip(const StorageItemPtr &clip)
{
    // Takes the clip itself, so rows shifting after the menu opened do not change which clip goes.
    if (const StringStoragePtr storage = m_page.models().items().storage())
        storage->removeStringDescription(clip);
}

void ClipboardsTabController::createClip()
{
    const StringStoragePtr history = HistoryClips::historyStorage();
    history->setStoragDataType(QString());
    history->insertStringData(QByteArray(), QVariant());
}

std::unique_ptr<QMenu> ClipboardsTabController::contextMenuForRow(int row)
{
    auto menu = std::make_unique<QMenu>(ContextMenuTitle);
    // The clip itself, not its row: a new clip may come in while the menu is open.
    if (const StorageItemPtr clip = m_shown->clipAt(row))
        menu->addAction(DeleteTitle, this, [this, clip] { deleteClip(clip); });
    // New Clip is offered even when the click hit no row.
    menu->addAction(NewClipTitle, this, &ClipboardsTabController::createClip);
    return menu;
}

void ClipboardsTabController::showContextMenu(const QPoint &position)
{
    QTableView *table = m_page.clippingsTable();
    const int row = table->indexAt(position).row();
    // The clicked row is selected first, so the menu's actions and the editor refer to the same
    // clip.
    selectClippingAtIndex(row);
    // popup returns at once, so the menu cannot stay owned by the unique_ptr; WA_DeleteOnClose
    // deletes it when it closes.
    QMenu *menu = contextMenuForRow(row).release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(table->viewport()->mapToGlobal(position));
}
