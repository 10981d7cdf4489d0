#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QUrl>
#include <functional>

class QObject;

// A message for the user to send.
struct MailMessage
{
    QString recipient;
    QString subject;
    QString body;
    // The file to attach; empty for none.
    QString attachment;
};

// Hands a message to the mail program the user already uses, which shows it
// ready to send: the program itself sends no mail and holds no mail account.
// The answer comes later, on the event loop; nothing waits for the mail
// program meanwhile.
class MailComposer
{
public:
    enum class Result {
        // The mail program has the message, with its attachment.
        Ready,
        // The mail program was given a mailto: address, which cannot carry the attachment: the user
        // attaches it by hand.
        ReadyWithoutAttachment,
        Failed,
    };
    using Done = std::function<void(Result result)>;

    virtual ~MailComposer() = default;

    // done runs once the mail program has the message or could not take it, unless context is gone by
    // then.
    virtual void compose(const MailMessage &message, QObject *context, Done done) = 0;

    // The message as a mailto: address (RFC 6068), without its attachment.
    static QUrl mailtoUrl(const MailMessage &message);
};

template<> std::unique_ptr<MailComposer> Platform::createDefault<MailComposer>();
