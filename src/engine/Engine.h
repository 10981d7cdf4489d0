#pragma once

#include "engine/EngineStarter.h"
#include "model/ShortcutTreeNode.h"

#include <QObject>
#include <memory>
#include <vector>

class EngineEnvironment;
class QMenu;
class StoredItems;
class WordHandler;

// The expansion engine as the rest of the program sees it. What the engine
// needs to know comes in through the environment it is made with; what it
// has to tell goes out as signals, which the application connects to its
// windows and menus. It owns the handlers of words that name no shortcut,
// asked in the order they were added, and the engine's start and stop.
class Engine : public QObject
{
    Q_OBJECT

public:
    explicit Engine(std::unique_ptr<EngineEnvironment> environment, QObject *parent = nullptr);
    ~Engine() override;

    EngineEnvironment &environment() const { return *m_environment; }
    EngineStarter &starter() { return m_starter; }

    void addWordHandler(std::unique_ptr<WordHandler> handler);
    // The handlers of the clip codes, the note names and the script names, in this order, on the items.
    void addStoredItemHandlers(const std::shared_ptr<StoredItems> &items);
    // Hands a finished word that no shortcut matched to the handlers, in order, until one acts on it.
    void wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &appName);

signals:
    // Command-W was pressed while the program is in front.
    void hideWindowRequested();
    // The word that opens the character palette was typed.
    void emojiPaletteRequested();
    // A shortcut was made from a pasted clip; it is to be shown for editing.
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &node);
    // The screen-edge clips list is about to open: whoever knows the clips puts them into the emptied menu.
    void clipsListRequested(QMenu *menu);
    // A copy became the newest clip; the count is its length, for the status item to show.
    void clipRecorded(const QString &count);

private:
    std::unique_ptr<EngineEnvironment> m_environment;
    std::vector<std::unique_ptr<WordHandler>> m_wordHandlers;
    // Last, so the engine stops before the handlers and the environment go.
    EngineStarter m_starter;
};
