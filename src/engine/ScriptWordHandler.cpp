#include "ScriptWordHandler.h"

#include "engine/CustomEvent.h"
#include "engine/Engine.h"
#include "engine/Paster.h"
#include "engine/ScriptRunner.h"
#include "engine/StoredItems.h"
#include "foundation/Logging.h"
#include "model/IOSMenuSettingsHolder.h"

#include <QPointer>

ScriptWordHandler::ScriptWordHandler(std::shared_ptr<StoredItems> items)
    : m_items(std::move(items))
{ }

// The script runs without holding up the engine; what it prints is pasted when it ends, after whatever has
// been queued meanwhile. The word is erased at once, before anything typed later.
bool ScriptWordHandler::handleWord(Engine &engine, const QString &word, const QString &, const QString &)
{
    if (!IOSMenuSettingsHolder::commonHolder().scriptsEnabled())
        return false;
    const auto script = m_items->scriptNamed(word);
    if (!script)
        return false;
    // A script that cannot run here leaves the typed word as it is.
    if (const QString refusal = ScriptRunner::refusal(script->languageType, script->name);
        !refusal.isEmpty()) {
        qCWarning(lcEngine).noquote() << refusal;
        return true;
    }
    Paster::eraseWord(word);
    ScriptRunner::run(script->languageType, script->script, script->name,
        [engine = QPointer<Engine>(&engine)](const ScriptRunner::Outcome &outcome) {
            if (!outcome.output || !engine)
                return;
            CustomEvent::toPrint(*outcome.output);
            Paster::beepAfterPaste(*engine);
        });
    return true;
}
