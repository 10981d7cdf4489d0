#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>

class OAuthSession;
class QNetworkReply;

// Sends a service's requests with the session's access token. A request
// refused with 401 is sent once more after the token has been refreshed; a
// refresh that fails ends it with the refresh's error (a refused refresh
// token has signed the session out).
class BearerRequests : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        // The HTTP status; 0 when no answer came.
        int status = 0;
        QByteArray body;
        // Why no answer came, or why the token could not be renewed; empty otherwise.
        QString error;
        QUrl location;

        bool succeeded() const { return status >= 200 && status <= 299 && error.isEmpty(); }
    };
    // Makes one attempt of the request, with the given "Authorization" header value.
    using Send
        = std::function<QNetworkReply *(QNetworkAccessManager &network, const QByteArray &authorization)>;
    using Done = std::function<void(const Answer &answer)>;

    explicit BearerRequests(OAuthSession &session, QObject *parent = nullptr);

    using Finished = std::function<void(bool success, const QString &error)>;
    using ErrorText = std::function<QString(const Answer &answer)>;

    // Done follows once, from the event loop.
    void send(Send send, Done done);
    // Sends the request and lands a successful answer's body in the destination, which is replaced
    // only by a complete download; a failure's text is the service's, as errorText reads it.
    void download(Send send, const QString &destination, ErrorText errorText, Finished finished);

    static constexpr int TransferTimeoutMs = 60'000;

private:
    void attempt(Send send, Done done, bool retried);

    OAuthSession &m_session;
    QNetworkAccessManager m_network;
};
