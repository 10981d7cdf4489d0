/*
 * Posts a named text to the paste service as a form-encoded body and reports the answer through
 * finished(). post() builds the body with formBody, which escapes each value before one
 * substitution pass, and keeps the reply in m_running. A later post, or the destructor, detaches
 * and aborts that reply so its answer never arrives. replyFinished turns the reply into a Reply,
 * telling an HTTP answer of any status apart from no answer at all.
 */
#include "PasteServiceClient.h"

#include "web/ServicesIni.h"

#include <QNetworkReply>
#include <QNetworkRequest>

PasteServiceClient::PasteServiceClient(QObject *parent)
    : QObject(parent)
{ }

PasteServiceClient::~PasteServiceClient()
{
    if (!m_running)
        return;
    // Disconnecting first keeps the finished signal that abort() triggers from reaching
    // replyFinished on an object being destroyed.
    m_running->disconnect(this);
    m_running->abort();
}

QByteArray PasteServiceClient::formEncoded(const QString &value)
{
    // Letters, digits and "*-._" stay; everything else, "~" included, is escaped, and space becomes "+".
    QByteArray encoded = value.toUtf8().toPercentEncoding(QByteArrayLiteral(" *"), QByteArrayLiteral("~"));
    // Example: "a b&c" becomes "a+b%26c". A literal "+" in the value was already escaped to %2B,
    // so this swap cannot be mistaken for it.
    encoded.replace(' ', '+');
    return encoded;
}

QByteArray PasteServiceClient::formBody(
    const QString &devKey, const QString &name, const QString &option, const QString &code)
{
    // One pass over the placeholders, so a "%" inside a value is never taken for one.
    return FormFormat
        .arg(QString::fromLatin1(formEncoded(devKey)), QString::fromLatin1(formEncoded(name)),
            QString::fromLatin1(formEncoded(option)), QString::fromLatin1(formEncoded(code)))
        .toLatin1();
}

QUrl PasteServiceClient::endpoint() const
{
    return ServicesIni::joined(m_baseUrl, ApiPath);
}

void PasteServiceClient::post(const QString &name, const QString &code)
{
    if (m_running) {
        // The old reply is detached before the abort, so its answer is never reported as the new
        // paste's. deleteLater frees it once control returns to the event loop.
        m_running->disconnect(this);
        m_running->abort();
        m_running->deleteLater();
    }
    QNetworkRequest request(endpoint());
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(TimeoutMs);
    QNetworkReply *reply = m_network.post(request, formBody(m_devKey, name, PasteOption, code));
    // m_running is a QPointer, so it turns null by itself once the reply is deleted.
    m_running = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
}

void PasteServiceClient::replyFinished(QNetworkReply *reply)
{
    // deleteLater rather than delete, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status attribute means an HTTP answer came, so a 404 or 500 still carries its body in
    // text. Without one, for example on a refused connection or a timeout, only errorString is
    // reported and status stays 0.
    if (status.isValid()) {
        result.status = status.toInt();
        result.ok = result.status >= 200 && result.status <= 299;
        result.text = QString::fromUtf8(reply->readAll());
    } else {
        result.error = reply->errorString();
    }
    emit finished(result);
}
