#include "CustomEvent.h"

#include "engine/DelimiterCheck.h"
#include "engine/KeyBurst.h"
#include "engine/PasteSplit.h"
#include "engine/PastedContents.h"
#include "foundation/Logging.h"
#include "platform/InputMonitor.h"
#include "platform/KeySender.h"
#include "platform/Pasteboard.h"

#include <QPointer>

namespace {

// Why a word is left as typed.
constexpr char AfterTab[] = "A Tab typed behind the word may have moved the focus";
constexpr char FocusLeft[] = "The focus left the field with the key that ended the word";
constexpr char NoAnswer[] = "The field did not tell whether it took the key that ended the word";
constexpr char NoRoad[] = "The application has no paste chord and no keys type the text";

} // namespace

CustomEvent::CustomEvent(QObject *parent)
    : QObject(parent)
    , m_steps([this] { drained(); })
{
    connect(&m_saved, &SavedClipboard::willBeSaved, this, &CustomEvent::clipboardWillBeSaved);
    connect(&m_saved, &SavedClipboard::willBeWritten, this, &CustomEvent::clipboardWillBeWritten);
    connect(&m_fetch, &FetchWait::takenLate, this, [this] {
        if (m_steps.isIdle() && m_pastePending)
            restore();
    });
}

void CustomEvent::toPrint(const std::optional<PlainOrStyledText> &text, int caretLeft)
{
    if (!text)
        return;
    m_pastePending = true;
    m_steps.push([this, text = *text, caretLeft] {
        const KeySender::PasteHabits habits = Platform::get<KeySender>().pasteHabits(text.string());
        if (habits.road == KeySender::PasteRoad::None) {
            qCInfo(lcEngine) << NoRoad << "; nothing is pasted";
            return;
        }
        if (habits.road == KeySender::PasteRoad::Typed) {
            Platform::get<KeySender>().holdOtherInput();
            return KeyBurst::type(0, text.string(), caretLeft);
        }
        save([this, text, caretLeft, habits] {
            const PasteSplit split = PasteSplit::of(text, habits.droppedAtEnd);
            write(split.pasted);
            Platform::get<KeySender>().holdOtherInput();
            burst(0, split.pressed, caretLeft, habits);
        });
    });
}

void CustomEvent::toReplace(int erase, const PlainOrStyledText &text, int caretLeft,
    const TypedDelimiter &delimiter, const std::function<void()> &whenReplaced)
{
    const qint64 since = m_log.open();
    const auto replacement = TypingLog::Replacement::of(since, erase, text, caretLeft, delimiter);
    enqueueReplace({ replacement, whenReplaced, m_lastKey, {} });
}

void CustomEvent::toErase(int erase, const TypedDelimiter &delimiter)
{
    toReplace(erase, QString(), -1, delimiter);
}

qint64 CustomEvent::keepPlace()
{
    return m_log.open();
}

void CustomEvent::toPasteAt(qint64 place, const PlainOrStyledText &text)
{
    enqueueReplace({ TypingLog::Replacement::of(place, 0, text, -1, {}, true), {}, {}, {} });
}

void CustomEvent::forgetPlace()
{
    m_log.close();
}

void CustomEvent::userTyped(const QString &text, quint32 key)
{
    m_lastKey = key;
    // A paste soon after saves the clipboard at once when it has been read by then.
    if (!m_saved.isHeld())
        Platform::get<Pasteboard>().warmUp();
    m_log.typed(text);
}

void CustomEvent::userMovedCaret()
{
    m_log.caretMoved();
}

void CustomEvent::afterPastes(std::function<void()> action, UserClipboard saved)
{
    if (saved == UserClipboard::KeptSaved) {
        m_steps.push(std::move(action));
        return;
    }
    m_steps.push([this, action = std::move(action)] {
        if (m_pastePending)
            restore();
        action();
    });
}

// A paste not fetched in time may still be fetched: the user's earlier contents would be pasted.
void CustomEvent::drained()
{
    if (m_pastePending && !m_fetch.awaitsLateFetch())
        restore();
}

void CustomEvent::enqueueReplace(const Job &job)
{
    m_pastePending = true;
    m_steps.push([this, job] { ask(job); });
}

// The field is asked whether it took the key that ended the word; the answer tells nothing of a Tab
// typed after the question.
void CustomEvent::ask(Job job)
{
    m_steps.wait();
    TypingLog::Replacement &replacement = job.replacement;
    const TypingLog::Question question = m_log.question(replacement.since, replacement.delimiter.typed);
    replacement.askedUpTo = m_log.position();
    // The answer may come after the engine, and its queue, are gone.
    DelimiterCheck::ask(
        question.key, [=, queue = QPointer<CustomEvent>(this), this](DelimiterCheck::Fate fate) {
            if (!queue)
                return;
            if (fate == DelimiterCheck::Fate::FocusLeft)
                return leaveAsTyped(FocusLeft, job);
            if (fate == DelimiterCheck::Fate::Unknown)
                return leaveAsTyped(NoAnswer, job);
            Job answered = job;
            answered.replacement
                = TypingLog::answered(replacement, question, fate != DelimiterCheck::Fate::Ignored);
            answered.habits = Platform::get<KeySender>().pasteHabits(answered.replacement.text.string());
            if (answered.habits.road == KeySender::PasteRoad::None)
                return leaveAsTyped(NoRoad, job);
            // Typed text leaves the clipboard alone, so there is nothing to save.
            if (answered.habits.road == KeySender::PasteRoad::Typed)
                return own(answered);
            save([=, this] { own(answered); });
        });
}

void CustomEvent::save(StepQueue::Step next)
{
    m_steps.wait();
    m_saved.save(std::move(next));
}

// The erasing keys and the paste chord go out in one burst that no other key can split, with the text
// already on the clipboard: a key the user typed between them would land inside the word. Writing the
// clipboard takes a round trip, so a key that comes in meanwhile makes it write again: the burst goes
// out only when the erase count and the text match what the application has. While keys keep coming
// that never happens, and the word is left as typed rather than half replaced. A key that changed
// nothing in the text (a modifier, say) needs no new write.
void CustomEvent::own(const Job &job)
{
    InputMonitor &monitor = Platform::get<InputMonitor>();
    KeySender &keys = Platform::get<KeySender>();
    std::optional<PlainOrStyledText> written;
    for (int attempt = 1; attempt <= MaxWriteAttempts; ++attempt) {
        // Keys that reached the application must all be in the typing log before it is read.
        monitor.reportPending();
        const TypingLog::Plan plan = m_log.plan(job.replacement);
        if (plan.action != TypingLog::Plan::Action::Paste)
            return giveUp(job, plan);
        const bool throughClipboard = job.habits.road == KeySender::PasteRoad::Clipboard;
        const PasteSplit split = PasteSplit::of(plan.text, job.habits.droppedAtEnd);
        if (throughClipboard && !split.pasted.isEmpty() && split.pasted != written)
            write(*(written = split.pasted));
        keys.holdOtherInput();
        if (!monitor.pressArrived())
            return replaced(job, plan, split.pressed);
        keys.releaseOtherInput();
    }
    qCWarning(lcEngine) << "Keys kept coming while the clipboard was written; the word is left as typed";
    m_log.close();
    // The keys of the last attempt reach the typing log now, not only with the next key.
    monitor.reportPending();
    m_steps.done();
}

// Sends the burst while other input is held, `pressedAfter` being the end of the text that is pressed
// behind its paste. Erasing alone needs no paste.
void CustomEvent::replaced(const Job &job, const TypingLog::Plan &plan, const QString &pressedAfter)
{
    m_log.replaced(job.replacement, plan);
    if (job.whenReplaced)
        job.whenReplaced();
    // A typist may still hold the key that ended the word down: some applications read the keyboard as
    // they handle a key and drop the keys pressed while another is down, so it is let go first.
    if (job.delimiterKey != 0)
        Platform::get<KeySender>().releaseHeldKey(job.delimiterKey);
    if (!plan.text.isEmpty() && job.habits.road == KeySender::PasteRoad::Typed)
        KeyBurst::type(plan.erase, plan.text.string(), job.replacement.caretLeft);
    else if (!plan.text.isEmpty())
        return burst(plan.erase, pressedAfter, job.replacement.caretLeft, job.habits);
    else
        KeyBurst::erase(plan.erase);
    m_steps.done();
}

void CustomEvent::giveUp(const Job &job, const TypingLog::Plan &plan)
{
    if (plan.action == TypingLog::Plan::Action::LeaveAsTyped)
        return leaveAsTyped(AfterTab, job);
    m_log.close();
    keepAsClip(plan.text);
    m_steps.done();
}

// The word, or the place a text was kept for, cannot be reached: the word is left as typed, and a kept
// text goes to the clip history. What the user types from here goes elsewhere, so the log of this
// replacement is closed on an unknown edit.
void CustomEvent::leaveAsTyped(const char *why, const Job &job)
{
    m_log.close();
    m_log.caretMoved();
    if (job.replacement.keptPlace)
        keepAsClip(job.replacement.text);
    else
        qCInfo(lcEngine).nospace() << why << "; the word is left as typed";
    m_steps.done();
}

// The paste chord goes out, then the queue waits for the fetch. Where no typed keys wait for the caret
// move, it waits in the queue, as an application that fetches while it handles keys would move the caret
// before the text came.
void CustomEvent::burst(
    int erase, const QString &pressedAfter, int caretLeft, const KeySender::PasteHabits &habits)
{
    const KeyBurst::Pasted pasted = KeyBurst::paste(erase, pressedAfter, caretLeft);
    if (pasted.keysLeft)
        m_steps.pushFront([=] { KeyBurst::pressBehindPaste(pressedAfter, caretLeft, false); });
    m_fetch.start(pasted.typedKeysHeld, habits, [this](FetchWait::Outcome) { m_steps.done(); });
}

void CustomEvent::restore()
{
    m_saved.restore();
    m_pastePending = false;
}

// The place the text was meant for is gone. It goes to the clip history as its newest clip, and onto the
// clipboard, where it is not replaced by the contents saved before the paste.
void CustomEvent::keepAsClip(const PlainOrStyledText &text)
{
    qCWarning(lcEngine)
        << "The caret moved or the text changed before the text could be pasted where it was asked for;"
        << "it is kept as the newest clip";
    m_saved.forget();
    const PasteboardContents contents = PastedContents::of(text);
    Platform::get<Pasteboard>().write(contents);
    // The clip history takes no copy the program made itself, so it is told.
    emit keptAsClip(contents);
}

void CustomEvent::write(const PlainOrStyledText &text)
{
    emit clipboardWillBeWritten();
    Platform::get<Pasteboard>().write(PastedContents::of(text));
}
