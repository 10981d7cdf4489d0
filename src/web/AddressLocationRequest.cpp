/*
 * Runs one lookup at a time. performRequestForAddress aborts any running reply, builds the URL
 * from the stored or default service base, and sends the POST. replyFinished sorts the outcome: no
 * answer, an HTTP error or a refusing status becomes failed(), and anything else is parsed and
 * emitted as places.
 */
#include "AddressLocationRequest.h"

#include "foundation/Logging.h"
#include "platform/UserDefaults.h"
#include "web/AddressLocationParser.h"

#include <QNetworkReply>
#include <QNetworkRequest>

AddressLocationRequest::AddressLocationRequest(QObject *parent)
    : QObject(parent)
{ }

AddressLocationRequest::~AddressLocationRequest()
{
    // Aborting here ensures that no reply signal reaches a destroyed object.
    abort();
}

QUrl AddressLocationRequest::serviceUrl()
{
    const QString stored = Platform::get<UserDefaults>().value(ServiceUrlKey).toString();
    return QUrl(stored.isEmpty() ? DefaultServiceUrl : stored);
}

QUrl AddressLocationRequest::endpoint(const QUrl &base, const QString &address)
{
    QByteArray url = base.toEncoded(QUrl::StripTrailingSlash);
    // For example, "a b&c" becomes "a%20b%26c", so the address cannot break the query.
    url += ApiPath.toLatin1() + "?address=" + address.toUtf8().toPercentEncoding() + "&sensor=false";
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

void AddressLocationRequest::abort()
{
    if (!m_running)
        return;
    // Disconnecting first matters because abort() emits finished, which would otherwise reach
    // replyFinished and signal a failure.
    m_running->disconnect(this);
    m_running->abort();
    m_running->deleteLater();
}

void AddressLocationRequest::performRequestForAddress(const QString &address)
{
    abort();
    QNetworkRequest request(endpoint(serviceUrl(), address));
    // A transfer that stalls for 30 seconds is aborted and arrives as status 0.
    request.setTransferTimeout(TimeoutMs);
    // The address travels in the query; the body is empty.
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    QNetworkReply *reply = m_network.post(request, QByteArray());
    m_running = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
}

void AddressLocationRequest::replyFinished(QNetworkReply *reply)
{
    // The reply is deleted from the event loop, after its contents are read.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer arrived, for example because of a network error or a timeout.
    if (status == 0) {
        qCInfo(lcWeb) << "The address lookup failed:" << reply->errorString();
        emit failed(tr("The place search did not answer: %1").arg(reply->errorString()));
        return;
    }
    if (status != 200) {
        emit failed(tr("The place search answered with the error %1.").arg(status));
        return;
    }
    const AddressLocationParser answer(reply->readAll());
    // A missing status, or ZERO_RESULTS, still counts as an answer; the latter gives an empty
    // list.
    if (!answer.status().isEmpty() && answer.status() != AddressLocationParser::StatusOk
        && answer.status() != AddressLocationParser::StatusNoResults) {
        emit failed(tr("The place search refused: %1").arg(answer.status()));
        return;
    }
    emit didReceiveResponse(answer.locations());
}
