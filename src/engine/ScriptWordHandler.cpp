#include "ScriptWordHandler.h"

#include "engine/CustomEvent.h"
#include "engine/EngineContext.h"
#include "engine/EngineEnvironment.h"
#include "engine/Paster.h"
#include "engine/ScriptRunner.h"
#include "engine/StoredItems.h"
#include "foundation/Logging.h"
#include "platform/Workspace.h"

#include <QPointer>

ScriptWordHandler::ScriptWordHandler(std::shared_ptr<StoredItems> items)
    : m_items(std::move(items))
{ }

// The script runs without holding up the engine. The word is erased at once; what the script prints is
// pasted where the word was when it ends, with whatever the user typed meanwhile typed again behind it.
bool ScriptWordHandler::handleWord(EngineContext &engine, const TypedWord &typed)
{
    if (!engine.environment().scriptsEnabled())
        return false;
    const auto script = m_items->scriptNamed(typed.word);
    if (!script)
        return false;
    // A script that cannot run here leaves the typed word as it is.
    if (const QString refusal = ScriptRunner::refusal(script->languageType, script->name);
        !refusal.isEmpty()) {
        qCWarning(lcEngine).noquote() << refusal;
        return true;
    }
    // The place is kept first: an erase that goes out at once has heard of the keys typed behind the
    // word by then, and the output goes ahead of them.
    const qint64 place = engine.pasteQueue().keepPlace();
    Paster::eraseWord(engine, typed.word, typed.delimiter);
    const qint64 app = Platform::get<Workspace>().activeApplication().pid;
    ScriptRunner::run(script->languageType, script->script, script->name,
        [engine = QPointer<EngineContext>(&engine), place, app](const ScriptRunner::Outcome &outcome) {
            // The place was kept in the engine's queue, which is gone with it.
            if (!engine)
                return;
            CustomEvent &queue = engine->pasteQueue();
            if (!outcome.output) {
                queue.forgetPlace();
                return;
            }
            // Another application in front has another caret.
            if (Platform::get<Workspace>().activeApplication().pid != app)
                queue.userMovedCaret();
            queue.toPasteAt(place, *outcome.output);
            Paster::beepAfterPaste(*engine);
        });
    return true;
}
