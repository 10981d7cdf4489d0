/*
 * Runs a minimal HTTP/1.1 server on localhost. Each accepted socket keeps its own parse state: the
 * head is parsed once its blank line has arrived, and the body is gathered until Content-Length
 * bytes are in. The finished request is recorded in m_requests, then answered by the first route
 * matching its method and path, or by m_default. Each answer closes the connection, or the socket
 * is aborted when the response asks to drop it. requestReceived is emitted in both cases.
 */
#include "StandInHttpServer.h"

#include <QTcpSocket>

QByteArray StandInHttpServer::Request::header(const QByteArray &name) const
{
    // parseHead stores names lower-cased, so the lookup lowers the asked name too. A missing
    // header gives an empty array, which toLongLong reads as 0.
    for (const auto &[key, value] : headers)
        if (key == name.toLower())
            return value;
    return {};
}

QString StandInHttpServer::Request::formValue(const QString &name) const
{
    QByteArray form = body;
    // Form encoding writes spaces as '+', and QUrlQuery does not decode '+' as a space, so the
    // replacement comes first; a literal plus arrives as %2B and survives.
    form.replace('+', ' ');
    return QUrlQuery(QString::fromLatin1(form)).queryItemValue(name, QUrl::FullyDecoded);
}

StandInHttpServer::Response StandInHttpServer::Response::json(int status, const QByteArray &body)
{
    return { status, body, { { "Content-Type", "application/json" } }, false };
}

StandInHttpServer::Response StandInHttpServer::Response::redirect(const QUrl &to)
{
    return { 302, {}, { { "Location", to.toEncoded() } }, false };
}

// A request while its body is still coming.
struct StandInHttpServer::Incoming
{
    QByteArray buffer;
    bool hasHead = false;
    qint64 remaining = 0;
    Request request;
};

StandInHttpServer::StandInHttpServer()
{
    // With no port given, the system picks a free one, which url() reads back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several sockets, so the loop drains them all.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl StandInHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void StandInHttpServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    // Prepending makes route order newest-first, so respond() reaches a later route before an
    // earlier one with the same method and path.
    m_routes.prepend({ method, path, std::move(handler) });
}

QList<StandInHttpServer::Request> StandInHttpServer::requestsTo(const QString &pathPrefix) const
{
    QList<Request> found;
    for (const Request &request : m_requests)
        if (request.pathOnly().startsWith(pathPrefix))
            found << request;
    return found;
}

StandInHttpServer::Response StandInHttpServer::respond(const Request &request) const
{
    const QString path = request.pathOnly();
    for (const auto &[method, routePath, handler] : m_routes) {
        const bool matches = routePath.endsWith(QLatin1Char('*')) ? path.startsWith(routePath.chopped(1))
                                                                  : path == routePath;
        if (method == request.method && matches)
            return handler(request);
    }
    return m_default;
}

void StandInHttpServer::serve(QTcpSocket *socket)
{
    // Shared with the readyRead lambda, so the partial request lives as long as that connection's
    // handler.
    auto incoming = std::make_shared<Incoming>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, incoming] {
        incoming->buffer.append(socket->readAll());
        if (!incoming->hasHead) {
            if (!parseHead(incoming->buffer, incoming->request))
                return;
            incoming->hasHead = true;
            // A head without Content-Length gives 0, so the request is answered at once with an
            // empty body.
            incoming->remaining = incoming->request.header("content-length").toLongLong();
        }
        // The body is taken as it comes, and kept only up to the limit.
        const qint64 taken = std::min<qint64>(incoming->remaining, incoming->buffer.size());
        const qint64 room = std::max<qint64>(0, m_bodyLimit - incoming->request.body.size());
        incoming->request.body.append(incoming->buffer.left(std::min(taken, room)));
        incoming->request.bodySize += taken;
        incoming->buffer.remove(0, taken);
        incoming->remaining -= taken;
        if (incoming->remaining > 0)
            return;
        // The request is recorded before routing, so it appears in requests() even when the answer
        // drops the connection. The reset state would start a further request on the socket fresh.
        const Request request = std::exchange(incoming->request, {});
        incoming->hasHead = false;
        m_requests << request;
        const Response response = respond(request);
        if (response.drop) {
            socket->abort();
        } else {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Stand-in\r\n";
            bool typed = false;
            for (const auto &[name, value] : response.headers) {
                head += name + ": " + value + "\r\n";
                typed |= name.toLower() == "content-type";
            }
            // A response without its own Content-Type header gets text/plain.
            if (!typed)
                head += "Content-Type: text/plain\r\n";
            // Content-Length is always computed from the body, and Connection: close with the
            // disconnect ends the socket after one answer.
            socket->write(head + "Content-Length: " + QByteArray::number(response.body.size())
                + "\r\nConnection: close\r\n\r\n" + response.body);
            socket->disconnectFromHost();
        }
        emit requestReceived();
    });
}

bool StandInHttpServer::parseHead(QByteArray &buffer, Request &request)
{
    // Until the blank line has arrived, the buffer is left untouched and the next readyRead tries
    // again with more bytes.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    // Lines are split on '\n', and trimming removes the '\r'. The start line's second word is the
    // path with its query, as sent.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    request.method = start.value(0);
    request.path = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // colon > 0 skips lines with no name before a colon; names are lower-cased for header().
        if (colon > 0)
            request.headers.append(
                { lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed() });
    }
    // The 4 bytes are the blank line's "\r\n\r\n", so only body bytes remain in the buffer.
    buffer.remove(0, headEnd + 4);
    return true;
}

quint16 StandInHttpServer::freePort()
{
    // The probe stops listening when it is destroyed on return, so the port is free then but not
    // held for the caller.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
