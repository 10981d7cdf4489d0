#include "DelimiterCheck.h"

#include "platform/Workspace.h"

#include <QTimer>

bool DelimiterCheck::needsAsking(const QString &delimiter)
{
    return delimiter == QStringLiteral("\r") || delimiter == QStringLiteral("\t");
}

DelimiterCheck::Fate DelimiterCheck::fateOf(const QString &delimiter, const std::optional<TextCaret> &caret)
{
    if (!caret || caret->terminal || !needsAsking(delimiter))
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
    askCaret(delimiter, std::move(reply), TabRetries);
}

// An application may answer before it has handled the key itself (a busy one reads its accessibility
// questions and its keys from different queues), so a multi-line field that shows no tab yet is asked
// again a moment later before the word is given up.
void DelimiterCheck::askCaret(const QString &delimiter, std::function<void(Fate)> reply, int retries)
{
    const qint64 pid = Platform::get<Workspace>().activeApplication().pid;
    Platform::get<Accessibility>().queryCaret(pid, AnswerTimeoutMs,
        [delimiter, reply = std::move(reply), retries](const std::optional<TextCaret> &caret) {
            const Fate fate = fateOf(delimiter, caret);
            if (fate == Fate::FocusLeft && !caret->singleLine && retries > 0) {
                QTimer::singleShot(RetryDelayMs, [=] { askCaret(delimiter, reply, retries - 1); });
                return;
            }
            reply(fate);
        });
}
