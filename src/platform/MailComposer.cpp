#include "MailComposer.h"

QUrl MailComposer::mailtoUrl(const MailMessage &message)
{
    // Every character but the unreserved ones is escaped, so "&", "?", "%" and line breaks in the
    // subject or body stay theirs.
    const auto field = [](const QString &value) { return QUrl::toPercentEncoding(value); };
    QByteArray url = "mailto:" + QUrl::toPercentEncoding(message.recipient, "@");
    url += "?subject=" + field(message.subject);
    url += "&body=" + field(message.body);
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}
