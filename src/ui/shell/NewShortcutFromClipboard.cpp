/*
 * Turns the clipboard into a new shortcut in two steps. openAndAddFromClipboard asks for the
 * Shortcuts tab through a signal and starts a timer. When the timer fires, pasteFromClipboard
 * reads the clipboard without waiting and gives any non-empty styled or plain text to the page as
 * a shortcut with an empty abbreviation.
 */
#include "NewShortcutFromClipboard.h"

#include "model/ShortcutTreeNode.h"
#include "platform/Pasteboard.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QLineEdit>
#include <QTimer>

NewShortcutFromClipboard::NewShortcutFromClipboard(ShortcutsTabPage &page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{ }

void NewShortcutFromClipboard::openAndAddFromClipboard()
{
    emit shortcutsTabRequested();
    // The timer's context is this object, so the paste is dropped if the object is destroyed
    // before the delay ends.
    QTimer::singleShot(PasteFromClipboardDelayMs, this, &NewShortcutFromClipboard::pasteFromClipboard);
}

void NewShortcutFromClipboard::pasteFromClipboard()
{
    Platform::get<Pasteboard>().read(
        PlainOrStyledText::ContentTypes, this, [this](const Pasteboard::Read &read) {
            const std::optional<PlainOrStyledText> expansion = PlainOrStyledText::fromContents(read.contents);
            if (expansion && !expansion->isEmpty())
                m_page.insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), expansion));
            // The replace field takes the focus even when the clipboard held no usable text and no
            // shortcut was made.
            m_page.replaceTextField()->setFocus();
        });
}
