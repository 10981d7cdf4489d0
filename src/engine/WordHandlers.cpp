#include "WordHandlers.h"

#include "engine/ClipCode.h"
#include "engine/CustomEvent.h"
#include "engine/Paster.h"
#include "engine/RegistryStoredItems.h"
#include "engine/ScriptRunner.h"
#include "engine/ShortcutsTabHook.h"
#include "engine/StoredItems.h"
#include "foundation/Logging.h"
#include "model/IOSMenuSettingsHolder.h"

namespace {

// The clips of a run, each followed by the separator, as one styled text.
PlainOrStyledText joinedClips(StoredItems &items, const ClipCode &code)
{
    StyledText joined;
    for (qsizetype index = code.first; index <= code.last; ++index) {
        if (const auto text = items.clipText(index))
            joined.append(text->toStyled());
        joined.append(code.separator);
    }
    return joined;
}

} // namespace

void WordHandlers::install()
{
    // Both live as long as the program, so no hook installed later is left pointing at them.
    static auto *items = new RegistryStoredItems;
    static auto *handlers = new WordHandlers(*items);
    Q_UNUSED(handlers)
}

WordHandlers::WordHandlers(StoredItems &items)
    : m_items(items)
{ }

void WordHandlers::wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &appName)
{
    if (pasteClips(word) || pasteNote(word, delimiter, appName) || runScript(word))
        return;
    previous().wordWithoutShortcut(word, delimiter, appName);
}

// Clips are pasted as they are stored, without the mark-up.
bool WordHandlers::pasteClips(const QString &word)
{
    if (!IOSMenuSettingsHolder::commonHolder().clipsEnabled() || !word.startsWith(ClipCode::Prefix))
        return false;
    const auto count = m_items.clipCount();
    const auto code = count ? ClipCode::parse(word, *count) : std::nullopt;
    if (!code)
        return false;
    const std::optional<PlainOrStyledText> pasted
        = code->separator.isEmpty() ? m_items.clipText(code->first) : joinedClips(m_items, *code);
    if (!pasted)
        return false;
    CustomEvent::toReplace(Paster::erasureOf(word), *pasted, 0);
    Paster::beepAfterPaste();
    if (code->action == ClipCode::Action::PasteAndRemove)
        m_items.removePastedClip(code->first);
    if (code->action == ClipCode::Action::PasteAndMakeShortcut) {
        // Only once the paste has gone to the application in front, before the tab takes the focus.
        auto node = ShortcutTreeNode::nodeDataShortcut(QString(), *pasted);
        CustomEvent::afterPastes([node] { ShortcutsTabHook::instance().insertShortcutCreated(node); });
    }
    return true;
}

bool WordHandlers::pasteNote(const QString &word, const QString &delimiter, const QString &appName)
{
    if (!IOSMenuSettingsHolder::commonHolder().notesEnabled())
        return false;
    const auto text = m_items.noteNamed(word);
    if (!text)
        return false;
    Paster::pasteExpansion(word, *text, delimiter, appName);
    return true;
}

// The script runs without holding up the engine; what it prints is pasted when it ends, after whatever has
// been queued meanwhile. The word is erased at once, before anything typed later.
bool WordHandlers::runScript(const QString &word)
{
    if (!IOSMenuSettingsHolder::commonHolder().scriptsEnabled())
        return false;
    const auto script = m_items.scriptNamed(word);
    if (!script)
        return false;
    // A script that cannot run here leaves the typed word as it is.
    if (const QString refusal = ScriptRunner::refusal(script->languageType, script->name);
        !refusal.isEmpty()) {
        qCWarning(lcEngine).noquote() << refusal;
        return true;
    }
    Paster::eraseWord(word);
    ScriptRunner::run(
        script->languageType, script->script, script->name, [](const ScriptRunner::Outcome &outcome) {
            if (!outcome.output)
                return;
            CustomEvent::toPrint(*outcome.output);
            Paster::beepAfterPaste();
        });
    return true;
}
