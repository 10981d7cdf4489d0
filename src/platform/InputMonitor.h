#pragma once

#include "platform/MacKeys.h"
#include "platform/Platform.h"

#include <QMetaType>
#include <QObject>
#include <QPoint>

// One key press anywhere on the desktop, in the engine's key vocabulary.
struct KeyEvent
{
    MacKeys::KeyCode keyCode = MacKeys::NoKey;
    MacKeys::Flags flags = 0;
    // What the keyboard layout types with the modifiers held, dead keys
    // composed: "" for a dead key, U+007F for Delete, "c" for Command-C.
    QString text;
    // The X server's number of the key, for logs only; never compare it with keyCode.
    quint32 nativeKeyCode = 0;
    // We pressed it ourselves through KeySender.
    bool synthetic = false;
};

enum class MouseButton { Left, Right, Other };

// A mouse event anywhere on the desktop, in desktop pixels with the origin at the top left.
struct PointerEvent
{
    enum Kind {
        Press, // of any button
        Release, // of any button
        Drag, // the pointer moved with the left button held
        Scroll, // one click of a wheel, either way
    };

    Kind kind = Press;
    MouseButton button = MouseButton::Left; // Left for a drag and Other for a scroll
    QPoint position;
    // It happened over a window of this program: to a program in front, it was none of its business.
    bool ownWindow = false;

    bool operator==(const PointerEvent &) const = default;
};

// Listens, without taking anything away from the applications, to the keys
// pressed, the mouse buttons pressed and released, the wheel turned and the
// pointer moved in every application. Events arrive on the main thread. Presses of modifier
// keys alone are not reported; their state shows in the flags of later keys.
class InputMonitor : public QObject
{
    Q_OBJECT

public:
    ~InputMonitor() override = default;

    // Starts listening; true when listening (also when it already was).
    // False when the desktop does not allow it.
    virtual bool enable() = 0;
    // Stops listening; nothing happens when it does not listen.
    virtual void disable() = 0;
    virtual bool isEnabled() const = 0;
    // Reports, before it returns, what the desktop has recorded up to now but not reported yet; for a
    // caller about to act on everything typed so far.
    virtual void reportPending() { }
    // Whether a key or button press has come in that reportPending() would report, without asking the
    // desktop anything (it may be holding every other program's input, see KeySender::holdOtherInput());
    // the press stays unreported.
    virtual bool pressArrived() { return false; }

signals:
    void keyDown(const KeyEvent &event);
    // The left or right button went down.
    void mouseDown(MouseButton button);
    // Every press and release of any button, drag and scroll click.
    void pointerEvent(const PointerEvent &event);
    // The pointer's position in desktop pixels, origin at the top left, after a move with no button
    // held; a move with one held is a drag (pointerEvent) and comes to rest in a drop, not as a hover.
    void mouseMoved(const QPoint &position);
    // Listening stopped without disable(); enable() starts it again.
    void interrupted();
};

Q_DECLARE_METATYPE(KeyEvent)
Q_DECLARE_METATYPE(PointerEvent)

template<> std::unique_ptr<InputMonitor> Platform::createDefault<InputMonitor>();
