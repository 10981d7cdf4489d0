#include "CustomEvent.h"

#include "engine/DelimiterCheck.h"
#include "engine/PasteboardClearer.h"
#include "engine/TextCounts.h"
#include "foundation/ExpansionTrace.h"
#include "foundation/Logging.h"
#include "foundation/Singletons.h"
#include "platform/InputMonitor.h"
#include "platform/KeySender.h"
#include "platform/Pasteboard.h"

#include <algorithm>

namespace {

PasteboardContents contentsOf(const PlainOrStyledText &text)
{
    if (const StyledText *styled = text.styled()) {
        const QList<StyledPicture> pictures = styled->pictures();
        const bool onlyPicture = pictures.size() == 1 && styled->length() == 1;
        return PasteboardContents::styledText(
            styled->toHtml(), styled->convertToString(), onlyPicture ? pictures.first().data : QByteArray());
    }
    return PasteboardContents::plainText(*text.plain());
}

// The text a key's text makes when it is pasted: Return makes a new line where a pasted carriage return
// may make none.
QString pastedTextOf(const QString &keyText)
{
    return keyText == "\r" ? QStringLiteral("\n") : keyText;
}

// A Return in the typing log, as pastedTextOf() makes it.
constexpr QChar LoggedReturn = u'\n';

// Why a word is left as typed.
constexpr char AfterTab[] = "A Tab typed behind the word may have moved the focus";

// Marks a key in the typing log whose effect on the text is unknown.
constexpr QChar UnknownEdit = QChar(0xFFFF);

// Keys that an application turns into text the way a paste of their text does.
bool isPlainTyping(const QString &text)
{
    if (text == MacKeys::DeleteText)
        return true; // applied when the log is read
    for (QChar c : text) {
        const bool control = c.category() == QChar::Other_Control && c != '\t' && c != '\r' && c != '\n';
        if (control || c.category() == QChar::Other_PrivateUse)
            return false;
    }
    return true;
}

// Drops the last `count` code points of the text; false when it holds fewer.
bool chopCodePoints(PlainOrStyledText &text, int count)
{
    const QString &characters = text.string();
    qsizetype length = characters.size();
    for (; count > 0; --count) {
        if (length == 0)
            return false;
        length -= length >= 2 && characters[length - 1].isLowSurrogate() ? 2 : 1;
    }
    if (const StyledText *styled = text.styled())
        text = styled->substring(0, length);
    else
        text = characters.left(length);
    return true;
}

// Appends the text; a styled one makes the whole text styled, so that its style is kept.
void appendText(PlainOrStyledText &text, const PlainOrStyledText &more)
{
    if (const QString *plain = more.plain()) {
        text.append(*plain);
        return;
    }
    StyledText joined = text.toStyled();
    joined.append(*more.styled());
    text = joined;
}

// The replacement of a word the user typed on behind: what was typed goes where the caret goes after the
// paste, at the cursor mark or else at the end of the text. A cursor mark only ever moves the caret in
// plain text.
PlainOrStyledText withTypedKeys(const PlainOrStyledText &text, int caretLeft, const PlainOrStyledText &typed)
{
    PlainOrStyledText replacement = text;
    const QString *plain = text.plain();
    if (caretLeft <= 0 || !plain) {
        appendText(replacement, typed);
        return replacement;
    }
    const qsizetype mark = TextCounts::startOfLastGraphemes(*plain, caretLeft);
    replacement = plain->left(mark);
    appendText(replacement, typed);
    appendText(replacement, plain->mid(mark));
    return replacement;
}

} // namespace

CustomEvent::CustomEvent()
{
    m_fetchTimer.setSingleShot(true);
    connect(&m_fetchTimer, &QTimer::timeout, this, &CustomEvent::stepDone);
    m_keyHoldTimer.setSingleShot(true);
    connect(&m_keyHoldTimer, &QTimer::timeout, this, [this] {
        qCDebug(lcEngine) << "The application has not fetched the paste yet; the keys typed meanwhile go on";
        releaseTypedKeys();
    });
}

CustomEvent &CustomEvent::instance()
{
    static CustomEvent *events = new CustomEvent; // lives as long as the program
    Singletons::registerOnce<CustomEvent>();
    return *events;
}

void CustomEvent::toPressKeyWith(MacKeys::KeyCode keyCode, MacKeys::Flags withFlags, int andRepeatIt)
{
    instance().enqueue([=] { Platform::get<KeySender>().pressKey(keyCode, withFlags, andRepeatIt); });
}

void CustomEvent::toPrint(const std::optional<PlainOrStyledText> &text, int caretLeft)
{
    if (!text)
        return;
    CustomEvent &events = instance();
    events.m_pastePending = true;
    events.enqueue([&events, text = *text, caretLeft] {
        events.saveThen([&events, text, caretLeft] {
            events.write(text);
            Platform::get<KeySender>().holdOtherInput();
            events.sendPaste(0, caretLeft);
            events.waitForFetch();
        });
    });
}

void CustomEvent::toReplace(int erase, const PlainOrStyledText &text, int caretLeft,
    const TypedDelimiter &delimiter, const std::function<void()> &whenReplaced)
{
    CustomEvent &events = instance();
    ++events.m_replacesQueued;
    events.enqueueReplace(
        erase, text, caretLeft, events.typingPosition(), PlaceLost::PasteAtCaret, delimiter, whenReplaced);
}

void CustomEvent::toErase(int erase, const TypedDelimiter &delimiter)
{
    toReplace(erase, QString(), -1, delimiter);
}

qint64 CustomEvent::keepPlace()
{
    CustomEvent &events = instance();
    ++events.m_replacesQueued;
    return events.typingPosition();
}

void CustomEvent::toPasteAt(qint64 place, const PlainOrStyledText &text)
{
    instance().enqueueReplace(0, text, -1, place, PlaceLost::KeepOnClipboard);
}

void CustomEvent::forgetPlace()
{
    CustomEvent &events = instance();
    events.m_replacesQueued = std::max(0, events.m_replacesQueued - 1);
}

void CustomEvent::enqueueReplace(int erase, const PlainOrStyledText &text, int caretLeft, qint64 since,
    PlaceLost lost, const TypedDelimiter &delimiter, const std::function<void()> &whenReplaced)
{
    m_pastePending = true;
    enqueue([this, erase, text, caretLeft, since, lost, delimiter, whenReplaced] {
        m_state = State::Waiting;
        // A Return typed behind the word is asked about when the delimiter is not: a field that takes no
        // character for one takes none for any.
        const bool tabTyped = keyTypedSince(u'\t', since);
        const bool askAboutReturns = !tabTyped && !DelimiterCheck::needsAsking(delimiter.typed)
            && keyTypedSince(LoggedReturn, since);
        const QString asked = tabTyped ? QStringLiteral("\t")
            : askAboutReturns          ? QStringLiteral("\r")
                                       : delimiter.typed;
        // The answer tells nothing of a Tab typed after the question.
        const qint64 askedUpTo = typingPosition();
        const auto decide = [=, this](DelimiterCheck::Fate fate) {
            if (fate == DelimiterCheck::Fate::FocusLeft) {
                leaveWordAsTyped("The focus left the field with the key that ended the word", lost, text);
                return;
            }
            const bool returnsTaken = fate != DelimiterCheck::Fate::Ignored;
            const bool taken = returnsTaken || askAboutReturns;
            PlainOrStyledText replacement = text;
            int left = caretLeft;
            if (taken && delimiter.typedAgain) {
                replacement.append(pastedTextOf(delimiter.typed));
                left += left >= 0 ? 1 : 0;
            }
            const int erased = taken ? erase : std::max(0, erase - 1);
            saveThen([=, this] {
                replace(erased, replacement, left, since, lost, returnsTaken, askedUpTo, whenReplaced);
            });
        };
        DelimiterCheck::ask(asked, decide);
    });
}

// The word, or the place a text was kept for, cannot be reached: the word is left as typed, and the text
// is kept on the clipboard. What the user types from here goes elsewhere, so a place kept for a later
// paste is gone too.
void CustomEvent::leaveWordAsTyped(const char *why, PlaceLost lost, const PlainOrStyledText &text)
{
    forgetPlace();
    userMovedCaret();
    if (lost == PlaceLost::KeepOnClipboard)
        keepOnClipboard(text);
    else
        qCInfo(lcEngine).nospace() << why << "; the word is left as typed";
    stepDone();
}

void CustomEvent::userTyped(const QString &text)
{
    CustomEvent &events = instance();
    // A paste soon after saves the clipboard at once when it has been read by then.
    if (!events.m_savedContents)
        Platform::get<Pasteboard>().warmUp();
    if (events.m_replacesQueued == 0) {
        events.m_typedStart = events.typingPosition();
        events.m_typed.clear();
        events.m_edits.clear();
        events.m_returnsNotTaken.clear();
    }
    events.m_typed += isPlainTyping(text) ? pastedTextOf(text) : QString(UnknownEdit);
}

void CustomEvent::userMovedCaret()
{
    userTyped(QString(UnknownEdit));
}

// The typed text with each Delete and each later replacement applied where it happened; nothing when an
// unknown edit came or a Delete or a replacement reached back before the position. A replacement at the
// position itself changed only what stands before it.
std::optional<PlainOrStyledText> CustomEvent::typedSince(qint64 position) const
{
    std::vector<const LoggedEdit *> edits;
    for (const LoggedEdit &edit : m_edits) {
        if (edit.at > position)
            edits.push_back(&edit);
    }
    std::stable_sort(edits.begin(), edits.end(), [](auto *a, auto *b) { return a->at < b->at; });
    auto nextEdit = edits.cbegin();
    PlainOrStyledText typed;
    // Applies the edits made at the position, which come before the key typed there.
    const auto applyEditsAt = [&](qint64 at) {
        for (; nextEdit != edits.cend() && (*nextEdit)->at == at; ++nextEdit) {
            if (!(*nextEdit)->inserted || !chopCodePoints(typed, (*nextEdit)->erased))
                return false;
            appendText(typed, *(*nextEdit)->inserted);
        }
        return true;
    };
    for (qint64 at = position; at < typingPosition(); ++at) {
        const QChar c = m_typed.at(at - m_typedStart);
        if (!applyEditsAt(at) || c == UnknownEdit)
            return std::nullopt;
        if (c != MacKeys::DeleteText)
            typed.append(QString(c));
        else if (!chopCodePoints(typed, 1))
            return std::nullopt;
    }
    if (!applyEditsAt(typingPosition()))
        return std::nullopt;
    return typed;
}

void CustomEvent::logEdit(qint64 at, int erased, const std::optional<PlainOrStyledText> &inserted)
{
    m_edits.push_back({ at, erased, inserted });
}

bool CustomEvent::keyTypedSince(QChar key, qint64 position) const
{
    return m_typed.indexOf(key, std::max<qint64>(0, position - m_typedStart)) >= 0;
}

// A Tab, ending the word or typed behind it, may have taken the focus elsewhere: the keys typed after it
// stand before the caret in whichever field took them, and a Tab typed after the field was asked about
// it is not known to have stayed in the text. Either way nothing tells where the word is.
bool CustomEvent::tabMayHaveMovedTheWord(qint64 since, qint64 askedUpTo) const
{
    const qint64 tab = m_typedStart + m_typed.lastIndexOf(u'\t');
    // The key that ended the word stands right before its position.
    if (tab < std::max(since - 1, m_typedStart))
        return false;
    return tab >= askedUpTo || tab + 1 < typingPosition();
}

// Each Return is noted once, by whichever replacement learns first that the field took none: the key that
// ended the word stands right before the replacement's position.
void CustomEvent::logReturnsNotTaken(qint64 since)
{
    for (qint64 at = std::max(since - 1, m_typedStart); at < typingPosition(); ++at) {
        if (m_typed.at(at - m_typedStart) == LoggedReturn && m_returnsNotTaken.insert(at).second)
            logEdit(at + 1, 1, QString());
    }
}

void CustomEvent::afterPastes(std::function<void()> action)
{
    instance().enqueue(std::move(action));
}

bool CustomEvent::getIsSymulateKeypress()
{
    return instance().m_pastePending;
}

void CustomEvent::resetForTesting()
{
    CustomEvent &events = instance();
    events.m_steps.clear();
    events.m_state = State::Idle;
    events.m_pastePending = false;
    events.m_savedContents.reset();
    events.m_typed.clear();
    events.m_replacesQueued = 0;
    events.m_edits.clear();
    events.m_returnsNotTaken.clear();
    events.m_fetchTimer.stop();
    events.m_keyHoldTimer.stop();
    disconnect(events.m_fetchConnection);
    events.releaseTypedKeys();
}

void CustomEvent::enqueue(Step step)
{
    m_steps.push_back(std::move(step));
    runSteps();
}

// Runs the queued steps in order until one has to wait; a step that waits calls stepDone when it is finished.
void CustomEvent::runSteps()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    while (m_state == State::Running && !m_steps.empty()) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    if (m_state == State::Running)
        m_state = State::Idle;
    if (m_state == State::Idle && m_pastePending)
        restoreSavedContents();
}

// A waiting step may also finish inside its own call (when the clipboard answers at once); the steps
// after it then run from here, and the run it was started from ends.
void CustomEvent::stepDone()
{
    m_fetchTimer.stop();
    m_keyHoldTimer.stop();
    disconnect(m_fetchConnection);
    releaseTypedKeys();
    m_state = State::Idle;
    runSteps();
}

// The user's contents are saved before the first paste. A save already held is kept while the clipboard
// still holds the engine's text; once anyone else has put something there, that is what the user has now.
void CustomEvent::saveThen(Step pasteStep)
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    m_state = State::Waiting;
    if (m_savedContents && pasteboard.ownsContents()) {
        ExpansionTrace::stage(ExpansionTrace::ClipboardSaved);
        pasteStep();
        return;
    }
    emit clipboardWillBeSaved();
    if (std::optional<PasteboardContents> atHand = pasteboard.contentsAtHand()) {
        m_savedContents = std::move(atHand);
        ExpansionTrace::stage(ExpansionTrace::ClipboardSaved);
        pasteStep();
        return;
    }
    pasteboard.readAll(this, [this, pasteStep](const Pasteboard::Read &read) {
        if (read.ok())
            m_savedContents = read.contents;
        else
            qCWarning(lcEngine) << "The clipboard could not be saved before a paste:" << read.error;
        ExpansionTrace::stage(ExpansionTrace::ClipboardSaved);
        pasteStep();
    });
}

// The erasing keys and the paste chord go out in one burst that no other key can split, with the text
// already on the clipboard: a key the user typed between them would land inside the word. Whatever the
// user typed behind the word until the burst is erased with it and pasted again behind the text. Writing
// the clipboard takes a round trip, so a key that comes in meanwhile makes it write again: the burst goes
// out only when the erase count and the text match what the application has. While keys keep coming
// that never happens, and the word is left as typed rather than half replaced.
void CustomEvent::replace(int erase, const PlainOrStyledText &text, int caretLeft, qint64 since,
    PlaceLost lost, bool returnsTaken, qint64 askedUpTo, const std::function<void()> &whenReplaced)
{
    InputMonitor &monitor = Platform::get<InputMonitor>();
    KeySender &keys = Platform::get<KeySender>();
    // A key that changed nothing in the text (a modifier, say) needs no new write.
    std::optional<PlainOrStyledText> written;
    for (int attempt = 1; attempt <= MaxWriteAttempts; ++attempt) {
        // Keys that reached the application must all be in the typing log before it is read.
        monitor.reportPending();
        if (!returnsTaken)
            logReturnsNotTaken(since);
        const std::optional<PlainOrStyledText> typed = typedSince(since);
        if (!typed && lost == PlaceLost::KeepOnClipboard) {
            forgetPlace();
            keepOnClipboard(text);
            stepDone();
            return;
        }
        if (tabMayHaveMovedTheWord(since, askedUpTo)) {
            leaveWordAsTyped(AfterTab, lost, text);
            return;
        }
        const PlainOrStyledText replacement = typed ? withTypedKeys(text, caretLeft, *typed) : text;
        if (!replacement.isEmpty() && replacement != written) {
            write(replacement);
            written = replacement;
        }
        keys.holdOtherInput();
        if (!monitor.pressArrived()) {
            forgetPlace();
            const QString &typedAgain = typed ? typed->string() : QString();
            // Keys typed from here on land before the end, or a picture takes a length that depends on the
            // field: a place kept before can no longer be found. Without the typed text, the replacement
            // did not happen at its position.
            const bool knownEdit
                = typed && caretLeft <= 0 && !(text.styled() && text.styled()->hasPictures());
            logEdit(since, erase, knownEdit ? std::optional(text) : std::nullopt);
            if (whenReplaced)
                whenReplaced();
            pasteOver(erase + TextCounts::codePoints(typedAgain), replacement, caretLeft);
            return;
        }
        keys.releaseOtherInput();
    }
    qCWarning(lcEngine) << "Keys kept coming while the clipboard was written; the word is left as typed";
    forgetPlace();
    // The keys of the last attempt reach the typing log now, not only with the next key.
    monitor.reportPending();
    stepDone();
}

// Sends the burst while other input is held, then waits for the application to fetch the text. Erasing
// alone needs no paste.
void CustomEvent::pasteOver(int erase, const PlainOrStyledText &replacement, int caretLeft)
{
    if (replacement.isEmpty()) {
        KeySender &keys = Platform::get<KeySender>();
        if (erase > 0)
            keys.pressKey(MacKeys::Delete, 0, erase);
        keys.releaseOtherInput();
        stepDone();
        return;
    }
    sendPaste(erase, caretLeft);
    waitForFetch();
}

// Erases and presses the paste chord, then holds the keys typed after it, and lets other input go. The
// caret move waits with the held keys, ahead of them; where none are held it waits for the fetch in the
// queue, as an application that fetches while it handles keys would move the caret before the text came.
void CustomEvent::sendPaste(int erase, int caretLeft)
{
    KeySender &keys = Platform::get<KeySender>();
    if (erase > 0)
        keys.pressKey(MacKeys::Delete, 0, erase);
    keys.pressChord(KeySender::Chord::Paste);
    m_typedKeysHeld = keys.holdTypedKeys();
    if (caretLeft > 0 && m_typedKeysHeld)
        keys.pressKeyAheadOfTypedKeys(MacKeys::LeftArrow, 0, caretLeft);
    else if (caretLeft > 0)
        m_steps.push_front(
            [caretLeft] { Platform::get<KeySender>().pressKey(MacKeys::LeftArrow, 0, caretLeft); });
    keys.releaseOtherInput();
    ExpansionTrace::stage(ExpansionTrace::BurstSent);
}

void CustomEvent::releaseTypedKeys()
{
    if (!m_typedKeysHeld)
        return;
    m_typedKeysHeld = false;
    Platform::get<KeySender>().releaseTypedKeys();
    ExpansionTrace::stage(ExpansionTrace::KeysReleased);
}

// The place the text was meant for is gone. Put on the clipboard as the user's own copy, the clip
// history takes it as its newest clip, and it is not replaced by the contents saved before the paste.
void CustomEvent::keepOnClipboard(const PlainOrStyledText &text)
{
    qCWarning(lcEngine)
        << "The caret moved or the text changed before the text could be pasted where it was asked for;"
        << "it is kept as the newest clip";
    m_savedContents.reset();
    Platform::get<Pasteboard>().write(contentsOf(text));
}

void CustomEvent::write(const PlainOrStyledText &text)
{
    emit clipboardWillBeWritten();
    Platform::get<Pasteboard>().write(contentsOf(text));
}

// An application reads the list of types, when it needs to, and then fetches the one it takes: plain text,
// or of styled text the markup or the picture. Its first fetch so ends the wait, as soon as the event loop
// has seen what came in with it (a new owner of the clipboard, say).
void CustomEvent::waitForFetch()
{
    m_fetchConnection = connect(
        &Platform::get<Pasteboard>(), &Pasteboard::contentsFetched, this, [this] { m_fetchTimer.start(0); });
    m_fetchTimer.start(LateFetchLimitMs);
    if (m_typedKeysHeld)
        m_keyHoldTimer.start(FetchTimeoutMs);
}

void CustomEvent::restoreSavedContents()
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    if (m_savedContents && pasteboard.ownsContents()) {
        emit clipboardWillBeWritten();
        if (m_savedContents->isEmpty())
            PasteboardClearer::clearer().clear();
        else
            pasteboard.write(*m_savedContents);
        ExpansionTrace::stage(ExpansionTrace::ClipboardRestored);
    }
    m_savedContents.reset();
    m_pastePending = false;
}
