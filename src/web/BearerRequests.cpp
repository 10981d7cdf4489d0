/*
 * Sends requests bearing an OAuthSession's authorization. attempt calls the caller's Send with the
 * network manager and the authorization, and on the first 401 it refreshes the session and retries
 * once. download wraps attempt so that each attempt streams into a fresh DownloadFile and only a
 * successful final answer is committed to the destination.
 */
#include "BearerRequests.h"

#include "web/DownloadFile.h"
#include "web/OAuthSession.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

BearerRequests::BearerRequests(OAuthSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{ }

void BearerRequests::send(Send send, Done done)
{
    attempt(std::move(send), std::move(done), false);
}

void BearerRequests::attempt(Send send, Done done, bool retried)
{
    if (!m_session.isSignedIn()) {
        // While signed out, done is still called from the event loop, never from inside send().
        QTimer::singleShot(0, this, [done] { done({ 0, {}, OAuthSession::SignedOutText, {} }); });
        return;
    }
    QNetworkReply *reply = send(m_network, m_session.authorization());
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, send = std::move(send), done = std::move(done), retried] {
            reply->deleteLater();
            Answer answer;
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // The retried flag allows only one refresh per request, so a second 401 is passed to
            // done as it stands.
            if (answer.status == 401 && !retried) {
                m_session.refresh(
                    [this, self = QPointer(this), send, done](bool success, const QString &error) {
                        if (!self)
                            return;
                        if (success)
                            attempt(send, done, true);
                        else
                            done({ 401, {}, error, {} });
                    });
                return;
            }
            answer.body = reply->readAll();
            // The Location header becomes a URL, which is empty when the header is absent.
            answer.location = QUrl(QString::fromLatin1(reply->rawHeader("Location")));
            // Status 0 means no HTTP answer arrived, so the transport's error text is kept.
            if (answer.status == 0)
                answer.error = reply->errorString();
            done(answer);
        });
}

void BearerRequests::download(Send send, const QString &destination, ErrorText errorText, Finished finished)
{
    // Each attempt lands in a temporary file of its own; only the last one's may be committed.
    auto sink = std::make_shared<std::unique_ptr<DownloadFile>>();
    // Shared by both callbacks: send records an open failure and done reports it.
    auto openFailed = std::make_shared<QString>();
    attempt(
        [send = std::move(send), sink, destination, openFailed](
            QNetworkAccessManager &network, const QByteArray &authorization) {
            // On a retry, making the new DownloadFile destroys the previous attempt's one along
            // with its file.
            QNetworkReply *reply = send(network, authorization);
            *sink = std::make_unique<DownloadFile>(destination);
            // The answer is still awaited, and then reported as this failure.
            if (!(*sink)->follow(reply))
                *openFailed = (*sink)->error();
            return reply;
        },
        [finished = std::move(finished), errorText = std::move(errorText), sink, openFailed](
            const Answer &answer) {
            // A file that could not be opened wins over whatever the answer was.
            if (!openFailed->isEmpty())
                finished(false, *openFailed);
            else if (!answer.succeeded())
                finished(false, errorText(answer));
            else
                (*sink)->commit() ? finished(true, {}) : finished(false, (*sink)->error());
        },
        false);
}
