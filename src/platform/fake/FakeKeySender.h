#pragma once

#include "platform/KeySender.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Records every key press and chord asked of it, in order, and plays a focused one-line field that the
// user types into too: the user's keys wait while typed keys are held, as on the desktop.
class FakeKeySender : public KeySender
{
public:
    // One call: a chord, a key pressed count times with flags, a held key let go (by its native code), or
    // a typed text.
    struct Press
    {
        std::optional<Chord> chord;
        MacKeys::KeyCode keyCode = MacKeys::NoKey;
        MacKeys::Flags flags = 0;
        int count = 0;
        quint32 released = 0;
        QString typed;

        static Press key(MacKeys::KeyCode keyCode, MacKeys::Flags flags = 0, int count = 1)
        {
            return { std::nullopt, keyCode, flags, count, 0, {} };
        }
        static Press of(Chord chord) { return { chord, MacKeys::NoKey, 0, 1, 0, {} }; }
        static Press releaseOf(quint32 nativeKeyCode)
        {
            return { std::nullopt, MacKeys::NoKey, 0, 0, nativeKeyCode, {} };
        }
        static Press typing(const QString &text) { return { std::nullopt, MacKeys::NoKey, 0, 0, 0, text }; }
        bool operator==(const Press &) const = default;
    };

    static FakeKeySender *install();

    void pressKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count) override;
    void pressChord(Chord chord) override;
    PasteHabits pasteHabits(const QString &text) override;
    void typeText(const QString &text) override;
    void releaseHeldKey(quint32 nativeKeyCode) override { record(Press::releaseOf(nativeKeyCode)); }
    bool holdTypedKeys() override;
    void releaseTypedKeys() override;
    void pressKeyAheadOfTypedKeys(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count) override;

    const QList<Press> &presses() const { return m_presses; }
    void clear() { m_presses.clear(); }
    // Whether the keys the user types wait now, and how often they were held so far.
    bool typedKeysHeld() const { return m_typedKeysHeld; }
    int typedKeyHolds() const { return m_typedKeyHolds; }
    // How often pasteHabits() was asked.
    int pasteHabitLookups() const { return m_pasteHabitLookups; }

    // The user types the characters (U+007F erases one) into the field, now or, while typed keys are held,
    // when they are let go.
    void userTypes(const QString &text);
    // The road of every paste; for Typed, only texts without a picture's placeholder can be typed.
    void setPasteRoad(PasteRoad road) { m_habits.road = road; }
    void setReadsPasteAgain(bool readsAgain) { m_habits.readsAgain = readsAgain; }
    void setInsertsPasteLate(bool insertsLate) { m_habits.insertsLate = insertsLate; }
    void setDroppedAtPasteEnd(const QString &dropped) { m_habits.droppedAtEnd = dropped; }
    void setTextReads(int reads) { m_habits.textReads = reads; }
    // What the paste chord inserts into the field.
    void setPastedText(std::function<QString()> pastedText) { m_pastedText = std::move(pastedText); }
    // A one-line field takes no character for a Return the user types.
    void setOneLine(bool oneLine) { m_oneLine = oneLine; }
    // The field's text with "|" at the caret. Delete erases the character before the caret, Left Arrow
    // moves over one, and Space, Tab and Return type their character; other keys leave it alone.
    QString field() const;

private:
    QList<Press> m_presses;
    bool m_typedKeysHeld = false;
    int m_typedKeyHolds = 0;
    int m_pasteHabitLookups = 0;
    std::function<QString()> m_pastedText;
    QString m_heldText;
    QString m_fieldText;
    bool m_oneLine = false;
    // The road is the one set, but where the text cannot be typed.
    PasteHabits m_habits;
    qsizetype m_caret = 0;

    void record(const Press &press);
    void typeIntoField(const QString &text);
};
