#pragma once

#include "platform/MailComposer.h"

#include <QStringList>

// Opens the message in the user's mail program with xdg-email (xdg-utils),
// run through the ProcessRunner service so nothing waits for it. A mail
// program that does not answer within the time limit is given up. Without
// xdg-email, the desktop opens the message's mailto: address, which carries
// no attachment.
class XdgEmailComposer : public MailComposer
{
public:
    static inline const QString Program = QStringLiteral("xdg-email");
    static constexpr int TimeLimitMs = 60000;

    explicit XdgEmailComposer(int timeLimitMs = TimeLimitMs);

    // xdg-email's arguments for the message.
    static QStringList arguments(const MailMessage &message);

    void compose(const MailMessage &message, QObject *context, Done done) override;

private:
    void openMailtoUrl(const MailMessage &message, QObject *context, Done done);

    int m_timeLimitMs;
};
