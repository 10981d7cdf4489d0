#pragma once

#include "model/PlainOrStyledText.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

// The key that ended a typed word. The application received it before the word is replaced, so it is
// erased with the word; for Return and Tab the application is asked first whether it really took it.
struct TypedDelimiter
{
    QString typed; // as the event tap reports it: "\r" for Return
    bool typedAgain = false; // the replacement ends with it (Return as "\n"), where the application took it
};

// What the user typed into the application in front while replacements wait
// for their turn or places are kept for a later paste (a script's output),
// and the replacements made meanwhile. Each waiting replacement starts from
// a position of the log; when its turn comes, the log tells what the field
// holds behind that position now (to be erased with the word and typed again
// behind its replacement) and whether the position can still be reached by
// erasing back from the caret. The log is a plain value: it hears nothing
// and types nothing itself.
class TypingLog
{
public:
    // A replacement waiting for its turn: `erase` code points before the position `since` give way to
    // the text, and the caret then moves `caretLeft` characters left from its end (not at all below 1).
    struct Replacement
    {
        qint64 since = 0;
        int erase = 0;
        PlainOrStyledText text;
        int caretLeft = -1;
        TypedDelimiter delimiter;
        // A place kept for a text that came later: when it is lost, the text is kept as a clip rather than
        // pasted at the caret.
        bool keptPlace = false;
        // False when the field took no character for the Returns from the delimiter on.
        bool returnsTaken = true;
        // The field was asked about the keys typed before this position.
        qint64 askedUpTo = 0;

        static Replacement of(qint64 since, int erase, const PlainOrStyledText &text, int caretLeft = -1,
            const TypedDelimiter &delimiter = {}, bool keptPlace = false);
    };

    // What the application in front is asked before a replacement: whether it took this key into its text.
    struct Question
    {
        QString key; // a key that always reaches the text (a space) needs no asking
        bool aboutReturnsBehind = false; // a Return typed behind the word, not the delimiter
    };

    // What a replacement does once its turn has come.
    struct Plan
    {
        enum class Action {
            Paste, // erase back to the word's start and paste the text there
            KeepAsClip, // the kept place is lost: the text becomes the newest clip
            LeaveAsTyped, // a Tab may have taken the keys elsewhere: nothing is erased
        };
        Action action = Action::Paste;
        int erase = 0; // code points before the caret
        PlainOrStyledText text; // the replacement with what was typed behind it
        bool typedKnown = true; // what the field holds behind the position was known
    };

    // The position of the next key.
    qint64 position() const { return m_start + m_typed.size(); }
    // A replacement or a kept place starts from here; the log keeps what comes until each has ended.
    qint64 open();
    void close();
    bool isOpen() const { return m_open > 0; }

    // The text of one key that reached the field.
    void typed(const QString &keyText);
    // A click, a caret key or a shortcut: its effect on the text is unknown.
    void caretMoved();

    // The key to ask about before the replacement at the position, ended by the delimiter: a Tab typed
    // since (it may have moved the focus), else the delimiter where it may not have been taken, else a
    // Return typed since (a field that takes no character for one takes none for any).
    Question question(qint64 since, const QString &delimiter) const;
    // The replacement as the field's answer makes it: without the delimiter where the field took none,
    // and ending with it again where asked for.
    static Replacement answered(Replacement replacement, const Question &asked, bool keyTaken);
    // What the replacement does now, from what was typed since its position.
    Plan plan(const Replacement &replacement);
    // Notes a replacement that went out as planned, for the places kept before it.
    void replaced(const Replacement &replacement, const Plan &plan);

    // The text a key's text makes when it is pasted: Return makes a new line where a pasted carriage
    // return may make none.
    static QString pastedTextOf(const QString &keyText);

private:
    struct Edit
    {
        qint64 at = 0;
        int erased = 0;
        std::optional<PlainOrStyledText> inserted; // absent: what the field holds from here on is unknown
    };

    std::vector<const Edit *> editsAfter(qint64 position) const;
    std::optional<PlainOrStyledText> typedSince(qint64 position) const;
    bool keyTypedSince(QChar key, qint64 position) const;
    bool tabMayHaveMovedTheWord(qint64 since, qint64 askedUpTo) const;
    void noteReturnsNotTaken(qint64 since);

    QString m_typed; // position m_start is its first character
    qint64 m_start = 0;
    int m_open = 0;
    std::vector<Edit> m_edits; // in the order they were made
    // Positions of the Returns that the field took no character for, noted as edits.
    std::set<qint64> m_returnsNotTaken;
};
