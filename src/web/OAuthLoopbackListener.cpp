/*
 * Serves one HTTP GET per connection on the loopback interface until a request to "/" carries the
 * expected query item. start() wants the item "state" to equal the given value, while
 * startForKey() takes any non-empty value of the named item. A match stops the server and timer,
 * clears the expectation, answers with the closing page and emits redirected(). If the single-shot
 * timer fires first, it stops the server and emits timedOut() instead. Every answered socket is
 * sent "Connection: close" and disconnected, and it deletes itself once disconnected.
 */
#include "OAuthLoopbackListener.h"

#include <QTcpSocket>

namespace {

// A browser's request line and headers are small; anything bigger is no redirect of ours.
constexpr qsizetype MaxRequestBytes = qsizetype(64) * 1024;

} // namespace

OAuthLoopbackListener::OAuthLoopbackListener(QObject *parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        stop();
        emit timedOut();
    });
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every queued connection, since one newConnection signal may stand for several.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool OAuthLoopbackListener::start(quint16 port, const QString &state, int timeoutMs)
{
    return listen(port, QStringLiteral("state"), state, false, timeoutMs);
}

bool OAuthLoopbackListener::startForKey(quint16 port, const QString &key, int timeoutMs)
{
    return listen(port, key, QString(), true, timeoutMs);
}

bool OAuthLoopbackListener::listen(
    quint16 port, const QString &key, const QString &state, bool anyValue, int timeoutMs)
{
    // Stopping first drops any earlier wait and its timer, so a restart keeps neither the old port
    // nor the old deadline.
    stop();
    m_key = key;
    m_state = state;
    m_anyValue = anyValue;
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    m_timeout.start(timeoutMs);
    return true;
}

void OAuthLoopbackListener::stop()
{
    m_timeout.stop();
    m_server.close();
}

QUrl OAuthLoopbackListener::redirectUri() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
}

void OAuthLoopbackListener::serve(QTcpSocket *socket)
{
    // Parenting the socket to the listener keeps it alive past this call, and deleteLater on
    // disconnect frees it once reply() has closed the connection.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // Waits for the whole request line; if more than 64 KiB has arrived without a line end,
        // the client gets 400.
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MaxRequestBytes)
                reply(socket, 400, "Bad Request", "Bad request");
            return;
        }
        // "GET /?code=...&state=... HTTP/1.1": the rest of the request says nothing we need.
        const QList<QByteArray> requestLine = socket->readLine(MaxRequestBytes).trimmed().split(' ');
        // "GET /?code=x&state=y HTTP/1.1" splits into exactly three parts; a target holding a raw
        // space gives more parts and is refused.
        if (requestLine.size() != 3 || requestLine[0] != "GET") {
            reply(socket, 400, "Bad Request", "Bad request");
            return;
        }
        handle(socket, requestLine[1]);
    });
}

void OAuthLoopbackListener::handle(QTcpSocket *socket, const QByteArray &target)
{
    const QUrl url(QString::fromLatin1(target));
    if (url.path() != QLatin1String("/")) {
        reply(socket, 404, "Not Found", "Not found");
        return;
    }
    const QUrlQuery query(url);
    const QString value = query.queryItemValue(m_key, QUrl::FullyDecoded);
    // isListening() turns away any request after a success or timeout. An empty key or value never
    // matches, so a request lacking the item gets 400 while the wait goes on.
    if (!m_server.isListening() || m_key.isEmpty() || value.isEmpty() || (!m_anyValue && value != m_state)) {
        reply(socket, 400, "Bad Request", "This answer belongs to no sign-in under way.");
        return;
    }
    // Stopping and clearing come before the emit, so a slot that starts a new sign-in is not
    // undone afterwards.
    stop();
    m_key.clear();
    m_state.clear();
    reply(socket, 200, "OK", DonePage);
    emit redirected(query);
}

void OAuthLoopbackListener::reply(
    QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body)
{
    // Content-Length is the body's byte count, for example 11 for "Bad request".
    // disconnectFromHost() lets the pending bytes go out before the socket closes.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}
