#include "XdgEmailComposer.h"

#include "foundation/Logging.h"
#include "platform/ProcessRunner.h"
#include "platform/Workspace.h"

#include <QTimer>

XdgEmailComposer::XdgEmailComposer(int timeLimitMs)
    : m_timeLimitMs(timeLimitMs)
{ }

QStringList XdgEmailComposer::arguments(const MailMessage &message)
{
    QStringList arguments { QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject,
        QStringLiteral("--body"), message.body };
    if (!message.attachment.isEmpty())
        arguments << QStringLiteral("--attach") << message.attachment;
    return arguments << message.recipient;
}

void XdgEmailComposer::compose(const MailMessage &message, QObject *context, Done done)
{
    ProcessRunner &runner = Platform::get<ProcessRunner>();
    const QString program = runner.findExecutable(Program);
    if (program.isEmpty()) {
        openMailtoUrl(message, context, std::move(done));
        return;
    }
    runner.start({ program, arguments(message), m_timeLimitMs }, context,
        [done = std::move(done)](const ProcessOutcome &outcome) {
            if (!outcome.succeeded())
                qCWarning(lcPlatform)
                    << "xdg-email did not hand the message over:"
                    << (outcome.error.isEmpty() ? QStringLiteral("exit code %1").arg(outcome.exitCode)
                                                : outcome.error);
            done(outcome.succeeded() ? Result::Ready : Result::Failed);
        });
}

void XdgEmailComposer::openMailtoUrl(const MailMessage &message, QObject *context, Done done)
{
    Result result = Result::Failed;
    if (Platform::get<Workspace>().openUrl(mailtoUrl(message)))
        result = message.attachment.isEmpty() ? Result::Ready : Result::ReadyWithoutAttachment;
    else
        qCWarning(lcPlatform) << "No program opened the mailto: address of the message";
    // Answered on the event loop, as xdg-email's answer is.
    QTimer::singleShot(0, context, [done = std::move(done), result] { done(result); });
}

template<> std::unique_ptr<MailComposer> Platform::createDefault<MailComposer>()
{
    return std::make_unique<XdgEmailComposer>();
}
