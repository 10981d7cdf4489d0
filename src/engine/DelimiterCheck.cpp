#include "DelimiterCheck.h"

#include "platform/Workspace.h"

bool DelimiterCheck::needsAsking(const QString &delimiter)
{
    return delimiter == QStringLiteral("\r") || delimiter == QStringLiteral("\t");
}

DelimiterCheck::Fate DelimiterCheck::fateOf(const QString &delimiter, const std::optional<TextCaret> &caret)
{
    if (!caret || !needsAsking(delimiter))
        return Fate::Inserted;
    if (delimiter == QStringLiteral("\r")) {
        // A multi-line field has made a new line, perhaps followed by indentation: the count as typed holds.
        return caret->singleLine ? Fate::Ignored : Fate::Inserted;
    }
    // After a Tab the caret belongs to whichever field has the focus now; only a tab character right
    // before it shows that the Tab went into the text. Anywhere else the word is out of reach, and
    // leaving it as typed is safer than erasing in a field the user never meant.
    const bool tabInText = !caret->singleLine && caret->characterBefore == QStringLiteral("\t");
    return tabInText ? Fate::Inserted : Fate::FocusLeft;
}

void DelimiterCheck::ask(const QString &delimiter, std::function<void(Fate)> reply)
{
    if (!needsAsking(delimiter)) {
        reply(Fate::Inserted);
        return;
    }
    const qint64 pid = Platform::get<Workspace>().activeApplication().pid;
    Platform::get<Accessibility>().queryCaret(
        pid, AnswerTimeoutMs, [delimiter, reply = std::move(reply)](const std::optional<TextCaret> &caret) {
            reply(fateOf(delimiter, caret));
        });
}
