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
    askCaret(delimiter, std::move(reply), {});
}

// An application may answer before it has handled the key itself (a busy one reads its accessibility
// questions and its keys from different queues), so a multi-line field that shows no tab yet is asked
// again a moment later before the word is given up. One that did not answer at all is asked again too:
// taking the key as typed would erase a character before the word in a one-line field.
void DelimiterCheck::askCaret(const QString &delimiter, std::function<void(Fate)> reply, Retries retries)
{
    const qint64 pid = Platform::get<Workspace>().activeApplication().pid;
    const int timeoutMs = retries.late < LateRetries ? LateAnswerTimeoutMs : AnswerTimeoutMs;
    Platform::get<Accessibility>().queryCaret(
        pid, timeoutMs, [delimiter, reply = std::move(reply), retries](const CaretAnswer &answer) {
            if (!answer.caret && answer.mayComeLater) {
                if (retries.late == 0)
                    return reply(Fate::Unknown);
                return askAgain(delimiter, reply, { retries.tab, retries.late - 1 }, LateRetryDelayMs);
            }
            const Fate fate = fateOf(delimiter, answer.caret);
            if (fate == Fate::FocusLeft && !answer.caret->singleLine && retries.tab > 0)
                return askAgain(delimiter, reply, { retries.tab - 1, retries.late }, RetryDelayMs);
            reply(fate);
        });
}

void DelimiterCheck::askAgain(
    const QString &delimiter, const std::function<void(Fate)> &reply, Retries retries, int delayMs)
{
    QTimer::singleShot(delayMs, [=] { askCaret(delimiter, reply, retries); });
}
