#include "ClipCodeWordHandler.h"

#include "engine/ClipCode.h"
#include "engine/CustomEvent.h"
#include "engine/EngineContext.h"
#include "engine/EngineEnvironment.h"
#include "engine/Paster.h"
#include "engine/StoredItems.h"

#include <QPointer>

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

ClipCodeWordHandler::ClipCodeWordHandler(std::shared_ptr<StoredItems> items)
    : m_items(std::move(items))
{ }

bool ClipCodeWordHandler::handleWord(EngineContext &engine, const TypedWord &typed)
{
    if (!engine.environment().clipsEnabled() || !typed.word.startsWith(ClipCode::Prefix))
        return false;
    const auto count = m_items->clipCount();
    const auto code = count ? ClipCode::parse(typed.word, *count) : std::nullopt;
    if (!code)
        return false;
    const std::optional<PlainOrStyledText> pasted
        = code->separator.isEmpty() ? m_items->clipText(code->first) : joinedClips(*m_items, *code);
    if (!pasted)
        return false;
    std::function<void()> whenReplaced;
    if (code->action == ClipCode::Action::PasteAndRemove) {
        // A code left as typed pasted nothing, so the clip stays; and a clip that a new copy has moved
        // on meanwhile is not the one pasted.
        whenReplaced = [items = std::weak_ptr(m_items), index = code->first, text = *pasted] {
            const auto stored = items.lock();
            if (stored && stored->clipText(index) == text)
                stored->removePastedClip(index);
        };
    }
    engine.pasteQueue().toReplace(
        Paster::erasureOf(typed.word), *pasted, -1, { typed.delimiter }, whenReplaced);
    Paster::beepAfterPaste(engine);
    if (code->action == ClipCode::Action::PasteAndMakeShortcut) {
        // Only once the paste has gone to the application in front, before the tab takes the focus.
        auto node = ShortcutTreeNode::nodeDataShortcut(QString(), *pasted);
        engine.pasteQueue().afterPastes([engine = QPointer<EngineContext>(&engine), node] {
            if (engine)
                engine->editShortcut(node);
        });
    }
    return true;
}
