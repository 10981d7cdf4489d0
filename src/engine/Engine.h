#pragma once

#include "engine/EngineContext.h"
#include "engine/EngineStarter.h"
#include "engine/IOSMenuItem.h"
#include "model/PlainOrStyledText.h"
#include "model/ShortcutTreeNode.h"
#include "model/StorageItem.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSharedPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ClipScriptRunner;
class ClipboardHistoryManager;
class EngineEnvironment;
class PasteboardContents;
class ScriptDescription;
class GlobalTextSelectionObserver;
class StoredItems;
class WordHandler;

// The expansion engine as the rest of the program sees it. What the engine
// needs to know comes in through the environment it is made with; what it
// has to tell goes out as signals, which the application connects to its
// windows and menus; only the engine emits them, as its parts report to it
// through the EngineContext. It owns the handlers of words that name no
// shortcut, asked in the order they were added, the paste queue, the typing
// buffer, the clip poller, the selection watcher, and the engine's start and
// stop. The windows reach the engine only through
// this class.
class Engine : public EngineContext
{
    Q_OBJECT

public:
    // The alert of a script that cannot run here.
    static inline const QString ScriptRefusedTitle = QStringLiteral("Scripts");
    static inline const QString ScriptRefusedButton = QStringLiteral("OK");

    explicit Engine(std::unique_ptr<EngineEnvironment> environment, QObject *parent = nullptr);
    ~Engine() override;

    EngineEnvironment &environment() const override { return *m_environment; }
    CustomEvent &pasteQueue() const override { return *m_pasteQueue; }
    MKModel &typingModel() const override { return *m_typingModel; }
    EngineStarter &starter() { return m_starter; }
    // The clip poller, which records every copy as a clip.
    ClipboardHistoryManager &clipPoller() const { return *m_clipPoller; }
    // The selection watcher, which opens the selection popup.
    GlobalTextSelectionObserver &commonObserver() const { return *m_selectionWatcher; }
    // The popup was switched on or off.
    void selectionPopupSwitched();
    // The items the selection popup offers for a sample text, for the settings' preview, handed to
    // `then` while the context lives.
    void selectionPopupPreview(QObject *context, std::function<void(const QList<IOSMenuItem> &)> then);

    void addWordHandler(std::unique_ptr<WordHandler> handler);
    // The handlers of the clip codes, the note names and the script names, in this order, on the items.
    void addStoredItemHandlers(const std::shared_ptr<StoredItems> &items);
    // Hands a finished word that no shortcut matched to the handlers, in order, until one acts on it.
    void wordWithoutShortcut(const TypedWord &typed) override;

    // What the engine's parts report, each through one of the signals below.
    void hideWindow() override { emit hideWindowRequested(); }
    void openEmojiPalette() override { emit emojiPaletteRequested(); }
    void editShortcut(const std::shared_ptr<ShortcutTreeNode> &node) override { emit shortcutCreated(node); }
    void showClipsList(const QPoint &point) override { emit clipsListRequested(point); }

    // Expansion on or off while the engine runs: off, it stops listening to the keyboard. Nothing is
    // stored; a stopped engine is left as it is.
    void setExpansionEnabled(bool on);
    // Pastes a text picked from a menu through the mark-up, erasing nothing; nothing while the engine is
    // stopped. An absent text only ends the word being typed.
    void pasteMenuPick(const std::optional<PlainOrStyledText> &text);
    // The next key pressed anywhere becomes the hot key of the settings row with the tag (0: none);
    // ReloadAllDataNotification tells when it has.
    void recordHotKey(int tag);
    // Runs the script in the background and pastes what it prints into the application in front,
    // erasing nothing; a script that cannot run here says so in an alert. Nothing when the script is
    // no longer stored.
    void runScript(const QSharedPointer<ScriptDescription> &script);
    // Runs every script of the name on the clip, after the runs asked for before; what each prints
    // becomes the newest clip.
    void runScriptsOnClip(const QString &scriptName, const StorageItemPtr &clip);
    // The names of every stored script that has one, in registry order.
    static QStringList scriptNames();
    ClipScriptRunner &clipScriptRunner() const { return *m_clipScripts; }
    // Writes the clipboard as the engine's own writes: the copy is not recorded as a clip.
    void writeClipboard(const PasteboardContents &contents);

signals:
    // Command-W was pressed while the program is in front.
    void hideWindowRequested();
    // The word that opens the character palette was typed.
    void emojiPaletteRequested();
    // A shortcut was made from a pasted clip; it is to be shown for editing.
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &node);
    // The pointer rests at the chosen screen edge: the clips list is to open at the point.
    void clipsListRequested(const QPoint &point);
    // A copy became the newest clip; the count is its length, for the status item to show.
    void clipRecorded(const QString &count);

private:
    std::unique_ptr<EngineEnvironment> m_environment;
    std::unique_ptr<CustomEvent> m_pasteQueue;
    std::unique_ptr<MKModel> m_typingModel;
    std::unique_ptr<ClipboardHistoryManager> m_clipPoller;
    std::unique_ptr<GlobalTextSelectionObserver> m_selectionWatcher;
    std::vector<std::unique_ptr<WordHandler>> m_wordHandlers;
    ClipScriptRunner *m_clipScripts;
    // Last, so the engine stops before the handlers and the environment go.
    EngineStarter m_starter;
};
