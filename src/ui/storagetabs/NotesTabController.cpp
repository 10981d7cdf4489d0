/*
 * Runs the Notes tab on top of TwoListTabController by supplying how a note is made, stored,
 * shown, written back and renamed. The constructor adds a rich-text editor and an Actions button
 * whose menu copies the chosen note to the Shortcuts tab. Text goes into a note as archived styled
 * text and comes back out through the editor's document.
 */
#include "NotesTabController.h"

#include "foundation/StyledText.h"
#include "model/NoteDescription.h"
#include "model/StringsRegistry.h"
#include "model/StyledItem.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using NotePtr = QSharedPointer<NoteDescription>;

} // namespace

// The base class gets the tab's titles and list names, the duplicate-name texts and the Notes
// feature switch.
NotesTabController::NotesTabController(QWidget *page, StorageTabModels &models)
    : TwoListTabController(page, models,
        { GroupTitle, NoteTitle, GroupsListName, NotesListName, PrimarySplitName, SecondarySplitName,
            StringStorage::DuplicateNoteTitle, DuplicateGroupText },
        FeatureSwitches::Notes)
{
    auto *editor = new TextViewWithPlaceHolder;
    editor->setObjectName(QStringLiteral("noteText"));
    editor->setAccessibleName(tr("Note Text"));
    editor->setAcceptRichText(true);
    setEditorArea(editor, editor);
    m_exportNotes = new QPushButton(ActionsTitle);
    m_exportNotes->setObjectName(QStringLiteral("exportNotes"));
    m_exportNotes->setAccessibleName(ActionsTitle);
    // The menu is parented to the button, so the button owns it.
    auto *actions = new QMenu(m_exportNotes);
    actions->addAction(CopyToShortcutsTitle, this, &NotesTabController::copyToShortcuts)
        ->setObjectName(QStringLiteral("copyToShortcutsAction"));
    m_exportNotes->setMenu(actions);
    itemPanelLayout()->addWidget(m_exportNotes, 0, Qt::AlignLeft);
}

NotesTabController::~NotesTabController() = default;

// Turns text into a new note description for the storage's path. Empty text gives empty data and
// an explicitly empty name. If archiving fails, the data is also empty.
StorageItemPtr NotesTabController::makeItem(const StringStorage &storage, const QString &text)
{
    // Handed over as styled text, so no text is ever taken for another form of stored data.
    const QByteArray data
        = text.isEmpty() ? QByteArray() : StyledItem::archivedText(StyledText(text)).value_or(QByteArray());
    const NotePtr note
        = StringsRegistry::createDescriptionWithStringData<NoteDescription>(data, storage.storagePath());
    if (text.isEmpty())
        note->setName(PlainOrStyledText(QString()));
    return note;
}

void NotesTabController::insertItem(StringStorage &storage, const StorageItemPtr &item)
{
    storage.insertNoteDescription(item);
}

// The editor is cleared first, so a note whose string cannot be read leaves it blank and reports
// false. An empty string shows a blank editor and still counts as shown.
bool NotesTabController::showItem(const StorageItemPtr &item)
{
    editor()->clear();
    const std::optional<StyledText> text = item.staticCast<NoteDescription>()->string();
    if (!text)
        return false;
    if (!text->isEmpty())
        text->toDocument(*editor()->document());
    return true;
}

// Stamps the note with the clock's current time, then stores the editor's whole document as styled
// text.
void NotesTabController::writeItem(const StorageItemPtr &item)
{
    const NotePtr note = item.staticCast<NoteDescription>();
    note->setDateModified(Platform::get<Clock>().now());
    note->setString(StyledText::fromDocument(*editor()->document()));
}

bool NotesTabController::setItemName(StringStorage &storage, const StorageItemPtr &item, const QString &name)
{
    return storage.renameNoteDescription(item, PlainOrStyledText(name));
}

// With no chosen note nothing happens. saveCurrent() runs first so that edits still in the editor
// reach the note before its string is read. A note without a readable string emits nothing.
void NotesTabController::copyToShortcuts()
{
    if (!currentDescription())
        return;
    saveCurrent();
    const std::optional<StyledText> text = currentDescription().staticCast<NoteDescription>()->string();
    if (text)
        emit shortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), PlainOrStyledText(*text)));
}
