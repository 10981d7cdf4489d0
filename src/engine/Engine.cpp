/*
 * Builds the engine's parts and wires them together: the paste queue's announcements reach the
 * clipboard history, so the engine's own writes are not recorded as copies and an unseen copy is
 * taken before a paste. Recorded clips leave as clipRecorded when the environment allows it. Words
 * without a shortcut pass through the handlers in the order added, switching and menu picks go to
 * the replace thread's paster, and scripts run in the background and paste their output through
 * the queue.
 */
#include "Engine.h"

#include "engine/ClipCodeWordHandler.h"
#include "engine/ClipScriptRunner.h"
#include "engine/ClipboardHistoryManager.h"
#include "engine/CustomEvent.h"
#include "engine/EngineEnvironment.h"
#include "engine/GlobalTextSelectionObserver.h"
#include "engine/MKModel.h"
#include "engine/NoteWordHandler.h"
#include "engine/Paster.h"
#include "engine/ScriptRunner.h"
#include "engine/ScriptWordHandler.h"
#include "foundation/ExpansionTrace.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "platform/Alerts.h"
#include "platform/Pasteboard.h"

#include <QPointer>

#include <algorithm>

namespace {

void alertRefusal(const QString &refusal)
{
    // One alert with a single button, under the scripts title, showing the refusal text.
    Platform::get<Alerts>().show({ Engine::ScriptRefusedTitle, refusal, { Engine::ScriptRefusedButton } });
}

// Whether a scripts type still holds the script; a menu entry may outlive it.
bool isStored(const QSharedPointer<ScriptDescription> &script)
{
    // Every storage of the scripts type is searched; the script counts as stored when any one of
    // them contains it.
    const auto storages = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType);
    return std::any_of(storages.begin(), storages.end(), [&script](const StringStoragePtr &storage) {
        return storage->storageDescription().contains(script);
    });
}

} // namespace

Engine::Engine(std::unique_ptr<EngineEnvironment> environment, QObject *parent)
    : EngineContext(parent)
    , m_environment(std::move(environment))
    , m_pasteQueue(std::make_unique<CustomEvent>())
    , m_typingModel(std::make_unique<MKModel>())
    , m_clipPoller(std::make_unique<ClipboardHistoryManager>(*m_pasteQueue))
    , m_selectionWatcher(std::make_unique<GlobalTextSelectionObserver>(*m_environment, *m_pasteQueue))
    , m_clipScripts(new ClipScriptRunner(this))
    , m_starter(*this)
{
    // Refusals from clip scripts raise the same alert as those of scripts run directly.
    connect(m_clipScripts, &ClipScriptRunner::refused, this, &alertRefusal);
    // The clipboard history must not take the engine's own writes for copies, and takes a copy it has not
    // seen yet before the engine saves the clipboard and pastes over it.
    ClipboardHistoryManager &history = *m_clipPoller;
    CustomEvent &queue = *m_pasteQueue;
    connect(&queue, &CustomEvent::clipboardWillBeWritten, &history,
        &ClipboardHistoryManager::increasePasteboardChangeCounterManually);
    connect(&queue, &CustomEvent::clipboardWillBeSaved, &history, &ClipboardHistoryManager::takeUnseenChange);
    connect(&queue, &CustomEvent::keptAsClip, &history, &ClipboardHistoryManager::keepAsClip);
    // The status item shows the new clip's length only when asked for.
    connect(&history, &ClipboardHistoryManager::clipRecorded, this, [this](const QString &count) {
        // The switch is read at each recorded clip, so a change applies from the next copy on.
        if (m_environment->clipLengthShown())
            emit clipRecorded(count);
    });
}

Engine::~Engine() = default;

void Engine::selectionPopupSwitched()
{
    m_selectionWatcher->followSwitch();
}

void Engine::selectionPopupPreview(QObject *context, std::function<void(const QList<IOSMenuItem> &)> then)
{
    m_selectionWatcher->previewItems(context, std::move(then));
}

void Engine::addWordHandler(std::unique_ptr<WordHandler> handler)
{
    m_wordHandlers.push_back(std::move(handler));
}

void Engine::addStoredItemHandlers(const std::shared_ptr<StoredItems> &items)
{
    addWordHandler(std::make_unique<ClipCodeWordHandler>(items));
    addWordHandler(std::make_unique<NoteWordHandler>(items));
    addWordHandler(std::make_unique<ScriptWordHandler>(items));
}

void Engine::wordWithoutShortcut(const TypedWord &typed)
{
    // The first handler returning true ends the loop, so an earlier handler wins over a later one
    // for the same word; when none acts, the word is left as typed.
    for (const std::unique_ptr<WordHandler> &handler : m_wordHandlers) {
        if (handler->handleWord(*this, typed)) {
            ExpansionTrace::stage(ExpansionTrace::WordMatched);
            return;
        }
    }
}

void Engine::setExpansionEnabled(bool on)
{
    // Without a paster the call returns and nothing is switched.
    Paster *paster = m_starter.replaceThread().paster();
    if (!paster)
        return;
    if (on)
        paster->enable();
    else
        paster->disable();
}

void Engine::pasteMenuPick(const std::optional<PlainOrStyledText> &text)
{
    if (Paster *paster = m_starter.replaceThread().paster())
        paster->OnMenuClickPateClipShortcutNotes(text);
}

void Engine::recordHotKey(int tag)
{
    m_typingModel->setHotkeyObjectTag(tag);
}

void Engine::runScript(const QSharedPointer<ScriptDescription> &script)
{
    // A null script, or one no longer in any scripts storage, is dropped before anything runs.
    if (!script || !isStored(script))
        return;
    ScriptRunner::run(script->languageType(), script->script().value_or(QString()),
        script->name().value_or(QString()),
        [engine = QPointer<Engine>(this)](const ScriptRunner::Outcome &outcome) {
            if (!outcome.refusal.isEmpty())
                alertRefusal(outcome.refusal);
            else if (outcome.output && engine)
                engine->m_pasteQueue->toPrint(*outcome.output);
        });
}

void Engine::runScriptsOnClip(const QString &scriptName, const StorageItemPtr &clip)
{
    m_clipScripts->run(scriptName, clip);
}

QStringList Engine::scriptNames()
{
    return ClipScriptRunner::scriptNames();
}

void Engine::writeClipboard(const PasteboardContents &contents)
{
    // The counter is raised before the write, so the clip poller finds the change already counted
    // as the engine's own.
    m_clipPoller->increasePasteboardChangeCounterManually();
    Platform::get<Pasteboard>().write(contents);
}
