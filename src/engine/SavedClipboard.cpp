/*
 * save keeps a copy of the clipboard and then continues the paste, reading the clipboard
 * asynchronously when no copy is at hand. restore writes the copy back only while the clipboard
 * still holds the engine's own contents.
 */
#include "SavedClipboard.h"

#include "foundation/ExpansionTrace.h"
#include "foundation/Logging.h"
#include "platform/Pasteboard.h"

void SavedClipboard::save(std::function<void()> next)
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    if (!m_saved || !pasteboard.ownsContents()) {
        emit willBeSaved();
        m_saved = pasteboard.contentsAtHand();
    }
    if (m_saved) {
        ExpansionTrace::stage(ExpansionTrace::ClipboardSaved);
        next();
        return;
    }
    // If the read fails nothing is saved, yet next still runs, so the paste goes ahead and restore
    // later leaves the clipboard alone.
    pasteboard.readAll(this, [this, next = std::move(next)](const Pasteboard::Read &read) {
        if (read.ok())
            m_saved = read.contents;
        else
            qCWarning(lcEngine) << "The clipboard could not be saved before a paste:" << read.error;
        ExpansionTrace::stage(ExpansionTrace::ClipboardSaved);
        next();
    });
}

void SavedClipboard::restore()
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    if (m_saved && pasteboard.ownsContents()) {
        emit willBeWritten();
        if (m_saved->isEmpty())
            pasteboard.clear();
        else
            pasteboard.write(*m_saved);
        ExpansionTrace::stage(ExpansionTrace::ClipboardRestored);
    }
    m_saved.reset();
}
