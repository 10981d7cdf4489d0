/*
 * Wraps a real Engine in a test fake. A nested Environment answers the engine's queries from the
 * fake's public fields, and a Recorder handler is added last to log the words no earlier handler
 * took. The constructor connects the engine's signals to counters and lists. A test sets switches,
 * drives the engine, then reads what it reported.
 */
#pragma once

#include "engine/CustomEvent.h"
#include "engine/Engine.h"
#include "engine/EngineEnvironment.h"
#include "engine/WordHandler.h"

#include <QPoint>
#include <QStringList>

// An engine whose environment a test sets and whose reports it counts. Made
// with stored items, it has their word handlers, then one that records the
// words no handler took.
class FakeEngine
{
public:
    // The engine is declared after every field the Environment reads, so those fields are
    // constructed before the engine that queries them.
    explicit FakeEngine(const std::shared_ptr<StoredItems> &items = {})
        : engine(std::make_unique<Environment>(*this))
    {
        // Stored-item handlers are added before the Recorder so they get the first chance at each
        // word; with no items, only the Recorder is added.
        if (items)
            engine.addStoredItemHandlers(items);
        // The Recorder takes every word, so it stays last; a handler added after it would never
        // see a word.
        engine.addWordHandler(std::make_unique<Recorder>(*this));
        // Each connection uses the engine as its context object, so the connections end with the
        // engine.
        QObject::connect(&engine, &Engine::hideWindowRequested, &engine, [this] { ++windowHides; });
        QObject::connect(&engine, &Engine::emojiPaletteRequested, &engine, [this] { ++emojiPalettes; });
        QObject::connect(&engine, &Engine::clipsListRequested, &engine,
            [this](const QPoint &point) { clipsListPoints << point; });
        QObject::connect(
            &engine, &Engine::clipRecorded, &engine, [this](const QString &count) { clipCounts << count; });
        // Counts the paste queue's notices that the program itself is about to write the
        // clipboard.
        QObject::connect(&engine.pasteQueue(), &CustomEvent::clipboardWillBeWritten, &engine,
            [this] { ++ownClipboardChanges; });
    }

    ShortcutNodeList shortcuts;
    // The switches, all on unless a test turns one off.
    bool shortcutsOff = false;
    bool clipsOff = false;
    bool notesOff = false;
    bool scriptsOff = false;
    bool selectionPopupOff = false;
    QList<int> selectionPopupActions;
    bool clipLengthHidden = false;
    bool clipsListOff = false;
    EngineEnvironment::ScreenEdge clipsListEdge = EngineEnvironment::ScreenEdge::None;
    int clipsListDelayMs = 0;
    QList<std::pair<qint32, MKHotKey>> recordedHotKeys; // tag and key, in the order recorded
    int beeps = 0;
    int emojiPalettes = 0;
    QStringList wordsWithoutShortcut; // "word|delimiter|app"
    int ownClipboardChanges = 0;
    int windowHides = 0;
    QList<QPoint> clipsListPoints; // where the screen-edge list was asked for
    QStringList clipCounts;
    // Declared last, so it is built after, and destroyed before, the fields its Environment and
    // Recorder touch.
    Engine engine;

private:
    // Each query reads the fake's fields when it is asked, so a test can flip a switch between
    // engine calls; each Off flag is inverted into the matching Enabled answer.
    class Environment : public EngineEnvironment
    {
    public:
        explicit Environment(FakeEngine &fake)
            : m_fake(fake)
        { }
        const ShortcutNodeList &shortcuts() const override { return m_fake.shortcuts; }
        bool shortcutsEnabled() const override { return !m_fake.shortcutsOff; }
        bool clipsEnabled() const override { return !m_fake.clipsOff; }
        bool notesEnabled() const override { return !m_fake.notesOff; }
        bool scriptsEnabled() const override { return !m_fake.scriptsOff; }
        bool selectionPopupEnabled() const override { return !m_fake.selectionPopupOff; }
        QList<int> selectionPopupActions() const override { return m_fake.selectionPopupActions; }
        bool clipLengthShown() const override { return !m_fake.clipLengthHidden; }
        bool clipsListEnabled() const override { return !m_fake.clipsListOff; }
        ScreenEdge clipsListEdge() const override { return m_fake.clipsListEdge; }
        int clipsListDelayMs() const override { return m_fake.clipsListDelayMs; }
        void recordHotKey(qint32 tag, const MKHotKey &key) override
        {
            m_fake.recordedHotKeys << std::pair { tag, key };
        }
        void playExpansionSound() override { ++m_fake.beeps; }

    private:
        FakeEngine &m_fake;
    };

    class Recorder : public WordHandler
    {
    public:
        explicit Recorder(FakeEngine &fake)
            : m_fake(fake)
        { }
        // Joins the word, delimiter and app with '|'; for example, "addr", " " and "Editor" become
        // "addr| |Editor".
        bool handleWord(EngineContext &, const TypedWord &typed) override
        {
            m_fake.wordsWithoutShortcut
                << QStringList { typed.word, typed.delimiter, typed.appName }.join('|');
            return true;
        }

    private:
        FakeEngine &m_fake;
    };
};
