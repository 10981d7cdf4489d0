#include "TypingLog.h"

#include "engine/TextCounts.h"
#include "platform/MacKeys.h"

#include <algorithm>

namespace {

// A Return in the log, as pastedTextOf() makes it.
constexpr QChar LoggedReturn = u'\n';
// Marks a key whose effect on the text is unknown.
constexpr QChar UnknownEdit = QChar(0xFFFF);

bool needsAsking(const QString &delimiter)
{
    return delimiter == QStringLiteral("\r") || delimiter == QStringLiteral("\t");
}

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

TypingLog::Replacement TypingLog::Replacement::of(qint64 since, int erase, const PlainOrStyledText &text,
    int caretLeft, const TypedDelimiter &delimiter, bool keptPlace)
{
    Replacement replacement;
    replacement.since = since;
    replacement.erase = erase;
    replacement.text = text;
    replacement.caretLeft = caretLeft;
    replacement.delimiter = delimiter;
    replacement.keptPlace = keptPlace;
    return replacement;
}

qint64 TypingLog::open()
{
    ++m_open;
    return position();
}

void TypingLog::close()
{
    m_open = std::max(0, m_open - 1);
}

void TypingLog::typed(const QString &keyText)
{
    // Nothing waits for what was typed before: the log starts anew.
    if (m_open == 0) {
        m_start = position();
        m_typed.clear();
        m_edits.clear();
        m_returnsNotTaken.clear();
    }
    m_typed += isPlainTyping(keyText) ? pastedTextOf(keyText) : QString(UnknownEdit);
}

void TypingLog::caretMoved()
{
    typed(QString(UnknownEdit));
}

QString TypingLog::pastedTextOf(const QString &keyText)
{
    return keyText == "\r" ? QString(LoggedReturn) : keyText;
}

TypingLog::Question TypingLog::question(qint64 since, const QString &delimiter) const
{
    if (keyTypedSince(u'\t', since))
        return { QStringLiteral("\t"), false };
    if (!needsAsking(delimiter) && keyTypedSince(LoggedReturn, since))
        return { QStringLiteral("\r"), true };
    return { delimiter, false };
}

TypingLog::Replacement TypingLog::answered(Replacement replacement, const Question &asked, bool keyTaken)
{
    replacement.returnsTaken = keyTaken;
    // A Return behind the word tells nothing of the delimiter, which was not asked about.
    const bool delimiterTaken = keyTaken || asked.aboutReturnsBehind;
    if (!delimiterTaken) {
        replacement.erase = std::max(0, replacement.erase - 1);
        return replacement;
    }
    if (replacement.delimiter.typedAgain) {
        replacement.text.append(pastedTextOf(replacement.delimiter.typed));
        if (replacement.caretLeft >= 0)
            ++replacement.caretLeft;
    }
    return replacement;
}

TypingLog::Plan TypingLog::plan(const Replacement &replacement)
{
    if (!replacement.returnsTaken)
        noteReturnsNotTaken(replacement.since);
    const std::optional<PlainOrStyledText> typed = typedSince(replacement.since);
    Plan plan { Plan::Action::Paste, replacement.erase, replacement.text, typed.has_value() };
    if (!typed && replacement.keptPlace)
        plan.action = Plan::Action::KeepAsClip;
    else if (tabMayHaveMovedTheWord(replacement.since, replacement.askedUpTo))
        plan.action = Plan::Action::LeaveAsTyped;
    else if (typed) {
        plan.text = withTypedKeys(replacement.text, replacement.caretLeft, *typed);
        plan.erase += TextCounts::codePoints(typed->string());
    }
    return plan;
}

// Keys typed from here on land before the end of a text with a cursor mark, and a picture takes a length
// that depends on the field: a place kept before can then no longer be found. Without the typed text,
// the replacement did not happen at its position.
void TypingLog::replaced(const Replacement &replacement, const Plan &plan)
{
    const StyledText *styled = replacement.text.styled();
    const bool known = plan.typedKnown && replacement.caretLeft <= 0 && !(styled && styled->hasPictures());
    m_edits.push_back(
        { replacement.since, replacement.erase, known ? std::optional(replacement.text) : std::nullopt });
    close();
}

// The edits made after the position, by where they were made; those made at one place in the order
// they were made.
std::vector<const TypingLog::Edit *> TypingLog::editsAfter(qint64 position) const
{
    std::vector<const Edit *> edits;
    for (const Edit &edit : m_edits) {
        if (edit.at > position)
            edits.push_back(&edit);
    }
    std::stable_sort(edits.begin(), edits.end(), [](auto *a, auto *b) { return a->at < b->at; });
    return edits;
}

// The typed text with each Delete and each later replacement applied where it happened; nothing when an
// unknown edit came or a Delete or a replacement reached back before the position. A replacement at the
// position itself changed only what stands before it.
std::optional<PlainOrStyledText> TypingLog::typedSince(qint64 position) const
{
    const std::vector<const Edit *> edits = editsAfter(position);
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
    for (qint64 at = position; at < this->position(); ++at) {
        const QChar c = m_typed.at(at - m_start);
        if (!applyEditsAt(at) || c == UnknownEdit)
            return std::nullopt;
        if (c != MacKeys::DeleteText)
            typed.append(QString(c));
        else if (!chopCodePoints(typed, 1))
            return std::nullopt;
    }
    if (!applyEditsAt(this->position()))
        return std::nullopt;
    return typed;
}

bool TypingLog::keyTypedSince(QChar key, qint64 position) const
{
    return m_typed.indexOf(key, std::max<qint64>(0, position - m_start)) >= 0;
}

// A Tab, ending the word or typed behind it, may have taken the focus elsewhere: the keys typed after it
// stand before the caret in whichever field took them, and a Tab typed after the field was asked about
// it is not known to have stayed in the text. Either way nothing tells where the word is.
bool TypingLog::tabMayHaveMovedTheWord(qint64 since, qint64 askedUpTo) const
{
    const qint64 tab = m_start + m_typed.lastIndexOf(u'\t');
    // The key that ended the word stands right before its position.
    if (tab < std::max(since - 1, m_start))
        return false;
    return tab >= askedUpTo || tab + 1 < position();
}

// Each Return is noted once, by whichever replacement learns first that the field took none: the key that
// ended the word stands right before the replacement's position.
void TypingLog::noteReturnsNotTaken(qint64 since)
{
    for (qint64 at = std::max(since - 1, m_start); at < position(); ++at) {
        if (m_typed.at(at - m_start) == LoggedReturn && m_returnsNotTaken.insert(at).second)
            m_edits.push_back({ at + 1, 1, QString() });
    }
}
