#pragma once

#include "engine/FetchWait.h"
#include "engine/SavedClipboard.h"
#include "engine/StepQueue.h"
#include "engine/TypingLog.h"
#include "platform/KeySender.h"
#include "platform/MacKeys.h"
#include "platform/PasteboardContents.h"

#include <QObject>
#include <functional>
#include <optional>

// Everything the engine puts into the front application: key presses, and
// text pasted through the clipboard.
//
// A paste is a sequence of named steps that runs in order with the key
// presses queued around it (StepQueue), so two expansions never interleave:
// - ask: for a replacement, the field is asked whether it took the key that
//   ended the word (see DelimiterCheck);
// - save: the user's clipboard is saved (SavedClipboard);
// - own: the text is written to the clipboard, without the spaces or line
//   breaks at its end that the application would drop from a paste
//   (PasteSplit);
// - burst: the key that ended the word is let go, if the typist still holds
//   it, and the erasing keys, the paste chord and the keys of a dropped end
//   go out in one go (KeyBurst);
// - wait for fetch: the queue waits until the application has fetched the
//   text and read no more for a while, the keys typed after the paste chord
//   held until it has inserted it (FetchWait);
// - release: the keys typed meanwhile go on to the application;
// - restore: once the queue has run dry, the saved contents are put back
//   where the clipboard still holds what the engine wrote. A paste the
//   application did not fetch in time keeps its text on the clipboard, and
//   the saved contents, until it is fetched after all or the next paste
//   is taken.
// Where the front application has no paste chord, or its chord would stop at
// a question (KeySender::PasteHabits), the text is typed in the burst instead:
// the clipboard is neither saved nor written, and no fetch is waited for. A
// text that neither road can put there is not pasted, and the word stays.
//
// What the user typed while a replacement waits is kept in a TypingLog: it
// landed behind the word, so it is erased with it and typed again behind the
// pasted text. The engine owns the program's one queue.
class CustomEvent : public QObject
{
    Q_OBJECT

public:
    static constexpr int FetchTimeoutMs = FetchWait::FetchTimeoutMs;
    static constexpr int LateFetchLimitMs = FetchWait::LateFetchLimitMs;
    // Times the clipboard is written for one replacement while keys keep coming in; then it is given up.
    static constexpr int MaxWriteAttempts = 20;

    explicit CustomEvent(QObject *parent = nullptr);

    // Pastes the text into the front application, after what is queued. Absent text pastes nothing: the
    // clipboard is neither written nor saved, and no paste chord is pressed. With caretLeft 0 or more, the
    // caret then moves that many characters left from the end of the text.
    void toPrint(const std::optional<PlainOrStyledText> &text, int caretLeft = -1);
    // Erases `erase` characters (code points) before the caret and pastes the text in their place, after
    // what is queued. With caretLeft 0 or more, the caret then moves that many characters left from the end
    // of the text, ahead of the keys the user typed meanwhile, which so land there as they would after an
    // instant replacement. When `erase` ends with the delimiter and the application did not take it, one
    // character less is erased; when the focus left the field with it, nothing is erased or pasted.
    // `whenReplaced` runs once the word is replaced, never when it is left as typed.
    void toReplace(int erase, const PlainOrStyledText &text, int caretLeft,
        const TypedDelimiter &delimiter = {}, const std::function<void()> &whenReplaced = {});
    // Erases `erase` characters (code points) before the caret, after what is queued. What the user typed
    // behind them meanwhile is erased too and typed again.
    void toErase(int erase, const TypedDelimiter &delimiter = {});
    // Keeps what the user types from here on for a text that is pasted here later (a script's output),
    // and returns the place. Each place is handed to toPasteAt() or forgetPlace() once.
    qint64 keepPlace();
    // Pastes the text at the kept place, after what is queued: what the field holds behind it is erased
    // and typed again behind the text, words typed after the place and replaced meanwhile as they were
    // replaced. When the caret has moved since (a click, an arrow key, a shortcut, an expansion's cursor
    // mark) or what the field holds behind the place is unknown (a picture pasted there), nothing is
    // pasted: the text is put on the clipboard, where the clip history keeps it, and the log says so.
    void toPasteAt(qint64 place, const PlainOrStyledText &text);
    void forgetPlace();
    // What the user typed in the front application, as the event tap heard it: the text of a key that
    // reached the word, or a click, caret key or shortcut, whose effect on the text is unknown.
    // `key` is the native code of the key that typed the text, 0 when it is not known.
    void userTyped(const QString &text, quint32 key = 0);
    void userMovedCaret();
    // What afterPastes() does with a clipboard saved for the pastes before the action.
    enum class UserClipboard { KeptSaved, PutBackFirst };
    // Runs the action once everything queued before it has run. With PutBackFirst, the user's clipboard
    // saved for those pastes is back before it: a copy, cut or paste chord then works on the user's
    // contents, never on an expansion's.
    void afterPastes(std::function<void()> action, UserClipboard saved = UserClipboard::KeptSaved);
    // Whether a paste has run or is queued whose saved clipboard has not been dealt with yet.
    bool getIsSymulateKeypress() const { return m_pastePending; }

signals:
    // The engine is about to save the clipboard before a paste: a copy not seen yet is to be taken now.
    void clipboardWillBeSaved();
    // The engine is about to write the clipboard itself, which is no copy of the user's.
    void clipboardWillBeWritten();
    // A text whose place was lost was put on the clipboard instead; it is to be kept as the newest clip.
    void keptAsClip(const PasteboardContents &contents);

private:
    // A replacement with what runs once it went out.
    struct Job
    {
        TypingLog::Replacement replacement;
        std::function<void()> whenReplaced;
        // The native code of the key that ended the word, let go before the burst; 0 when unknown.
        quint32 delimiterKey = 0;
        // Looked up once the field has answered, for the text then known.
        KeySender::PasteHabits habits;
    };

    void drained();
    void enqueueReplace(const Job &job);

    // The steps of a paste, in the order they run.
    void ask(Job job);
    void save(StepQueue::Step next);
    void own(const Job &job);
    void burst(int erase, const QString &pressedAfter, int caretLeft, const KeySender::PasteHabits &habits);
    void restore();

    void replaced(const Job &job, const TypingLog::Plan &plan, const QString &pressedAfter);
    void giveUp(const Job &job, const TypingLog::Plan &plan);
    void leaveAsTyped(const char *why, const Job &job);
    void keepAsClip(const PlainOrStyledText &text);
    void write(const PlainOrStyledText &text);

    StepQueue m_steps;
    bool m_pastePending = false;
    SavedClipboard m_saved;
    TypingLog m_log;
    // The native code of the last key the user typed.
    quint32 m_lastKey = 0;
    FetchWait m_fetch;
};
