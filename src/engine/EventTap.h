#pragma once

#include "engine/MKModel.h"
#include "platform/InputMonitor.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <memory>

class EngineContext;

// The engine's ear on the desktop: while enabled it hears every key press,
// click and pointer move in every application through the InputMonitor and
// routes each one. Characters go to charReceived(); clicks, caret keys and
// command combinations end the word (clearCurBuffer()); a key pressed while a
// hot key is being recorded becomes that hot key; the pointer resting at a
// chosen screen edge opens the clips list. Keys the program pressed itself
// are not heard. The routing lives here; the abbreviation engine (Paster)
// overrides the two word operations, which do nothing in this class.
class EventTap
{
public:
    static constexpr const char *ReEnableLog = "Event Taps Disabled! Re-enabling";
    static constexpr const char *EnabledLog = "Listening to the keyboard and the mouse";
    // How close to a screen edge, in pixels, the pointer opens the clips list.
    static constexpr int EdgeBand = 10;

    // The engine lives longer than its tap: it owns the thread that owns the tap.
    EventTap(EngineContext &engine, MKModel &model);
    // Uses the engine's typing buffer.
    explicit EventTap(EngineContext &engine);
    virtual ~EventTap();
    EventTap(const EventTap &) = delete;
    EventTap &operator=(const EventTap &) = delete;

    MKModel &myModel() const { return m_myModel; }
    EngineContext &engine() const { return m_engine; }

    // Starts listening; a second call while listening changes nothing. False
    // when the desktop refuses, in which case the engine stays deaf.
    bool enable();
    // Stops listening; nothing happens when it does not listen.
    void disable();
    bool isEnabled() const { return bool(m_ref); }

    void keyEventReceived(const KeyEvent &event);
    void mouseLRDown();
    void mouseMoved(const QPoint &location);
    // Asks for the screen-edge clips list at the last pointer position, unless
    // the pointer has left the band since it was armed.
    void showClipsMenu();
    // The primary screen's geometry; an empty rectangle without a screen.
    QRect screenResolution() const;

    // The text of one key press in another application.
    virtual void charReceived(const QString &text) { Q_UNUSED(text) }
    // A click, a caret move or a command key ended the word being typed.
    virtual void clearCurBuffer() { }

private:
    // A click, a caret key or a shortcut: the word ends, and where the caret is now is not known.
    void endWord();
    void recordHotKey(const KeyEvent &event);
    // Whether the location lies in the band of the clips list's edge; false when it has none.
    bool isInEdgeBand(const QPoint &location) const;

    EngineContext &m_engine;
    MKModel &m_myModel;
    // The connections to the monitor hang on this object while listening.
    std::unique_ptr<QObject> m_ref;
    bool m_flag = false; // the pointer is in the edge band and the list is armed for this visit
    QTimer m_delayTimer;
    QPoint m_location;
};
