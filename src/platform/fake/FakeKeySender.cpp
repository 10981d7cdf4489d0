/*
 * Records every key press, chord, release and typed text in order and applies it to a simulated
 * field kept as text plus a caret index. Presses pass through record() into typeIntoField(). The
 * user's own characters come through userTypes() and wait in a buffer while typed keys are held.
 */
#include "FakeKeySender.h"

namespace {

// The character a key types into the field, or deletes for Delete.
std::optional<QChar> characterOf(MacKeys::KeyCode keyCode)
{
    // Delete maps to the erase marker, so Delete pressed three times with the caret at 5 erases
    // three characters and leaves the caret at 2.
    switch (keyCode) {
    case MacKeys::Delete:
        return MacKeys::DeleteText;
    case MacKeys::Space:
        return QLatin1Char(' ');
    case MacKeys::Tab:
        return QLatin1Char('\t');
    case MacKeys::Return:
        return QLatin1Char('\n');
    default:
        return std::nullopt;
    }
}

} // namespace

FakeKeySender *FakeKeySender::install()
{
    auto sender = std::make_unique<FakeKeySender>();
    FakeKeySender *raw = sender.get();
    Platform::install<KeySender>(std::move(sender));
    return raw;
}

void FakeKeySender::pressKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count)
{
    // A press with a count lets the user's held characters into the field first; a zero count
    // leaves the hold in place.
    if (count > 0)
        releaseTypedKeys();
    record(Press::key(keyCode, flags, count));
}

void FakeKeySender::pressChord(Chord chord)
{
    releaseTypedKeys();
    record(Press::of(chord));
}

KeySender::PasteHabits FakeKeySender::pasteHabits(const QString &text)
{
    ++m_pasteHabitLookups;
    const bool typable = !text.contains(QChar(0xFFFC));
    PasteHabits habits = m_habits;
    // Only the returned copy is downgraded for a text holding the checked character; m_habits
    // keeps the road the test set.
    if (habits.road == PasteRoad::Typed && !typable)
        habits.road = PasteRoad::None;
    return habits;
}

void FakeKeySender::typeText(const QString &text)
{
    releaseTypedKeys();
    record(Press::typing(text));
}

bool FakeKeySender::holdTypedKeys()
{
    // Only a change from released to held counts, so holding twice in a row counts once.
    if (!m_typedKeysHeld)
        ++m_typedKeyHolds;
    m_typedKeysHeld = true;
    return true;
}

void FakeKeySender::releaseTypedKeys()
{
    m_typedKeysHeld = false;
    typeIntoField(std::exchange(m_heldText, {}));
}

void FakeKeySender::pressKeyAheadOfTypedKeys(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count)
{
    // Unlike pressKey(), the hold stays, so this press reaches the field before the user's waiting
    // characters.
    record(Press::key(keyCode, flags, count));
}

void FakeKeySender::userTypes(const QString &typed)
{
    QString text = typed;
    if (m_oneLine)
        text.remove('\r');
    if (m_typedKeysHeld)
        m_heldText += text;
    else
        typeIntoField(text);
}

QString FakeKeySender::field() const
{
    // Example: text "ab" with the caret at 1 gives "a|b".
    return QString(m_fieldText).insert(m_caret, '|');
}

void FakeKeySender::record(const Press &press)
{
    m_presses.append(press);
    if (press.chord == Chord::Paste && m_pastedText) {
        const QString pasted = m_pastedText();
        m_fieldText.insert(m_caret, pasted);
        m_caret += pasted.size();
    } else if (!press.typed.isEmpty()) {
        typeIntoField(press.typed);
    } else if (!press.chord && press.flags == 0 && characterOf(press.keyCode)) {
        typeIntoField(QString(press.count, *characterOf(press.keyCode)));
    } else if (!press.chord && press.flags == 0 && press.keyCode == MacKeys::LeftArrow) {
        // Example: the caret at 2 moved left 5 times stops at 0.
        m_caret = std::max<qsizetype>(0, m_caret - press.count);
    }
}

void FakeKeySender::typeIntoField(const QString &text)
{
    for (QChar c : text) {
        if (c != MacKeys::DeleteText) {
            m_fieldText.insert(m_caret++, c);
        } else if (m_caret > 0) {
            m_fieldText.remove(--m_caret, 1);
        }
    }
}
