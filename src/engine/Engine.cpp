#include "Engine.h"

#include "engine/ClipCodeWordHandler.h"
#include "engine/ClipboardHistoryManager.h"
#include "engine/CustomEvent.h"
#include "engine/EngineEnvironment.h"
#include "engine/NoteWordHandler.h"
#include "engine/ScriptWordHandler.h"

Engine::Engine(std::unique_ptr<EngineEnvironment> environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_starter(*this)
{
    // The clipboard history must not take the engine's own writes for copies, and takes a copy it has not
    // seen yet before the engine saves the clipboard and pastes over it.
    ClipboardHistoryManager &history = ClipboardHistoryManager::commonManager();
    CustomEvent &queue = CustomEvent::queue();
    connect(&queue, &CustomEvent::clipboardWillBeWritten, &history,
        &ClipboardHistoryManager::increasePasteboardChangeCounterManually);
    connect(&queue, &CustomEvent::clipboardWillBeSaved, &history, &ClipboardHistoryManager::takeUnseenChange);
    connect(&history, &ClipboardHistoryManager::clipRecorded, this, &Engine::clipRecorded);
}

Engine::~Engine() = default;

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

void Engine::wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &appName)
{
    for (const std::unique_ptr<WordHandler> &handler : m_wordHandlers) {
        if (handler->handleWord(*this, word, delimiter, appName))
            return;
    }
}
