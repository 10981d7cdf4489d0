#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

// A web server on 127.0.0.1 that stands in for an outside service: it keeps
// each request it receives, bytes as they came, and answers it by the route
// of its method and path, or with the one answer given for all, or drops the
// connection without one. Routes let a stand-in keep state of its own (files
// uploaded, tokens given out).
class StandInHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path; // with the query, as sent
        QList<std::pair<QByteArray, QByteArray>> headers; // names lower-cased
        QByteArray body; // the first bodyLimit() bytes
        qint64 bodySize = 0; // all of it

        QByteArray header(const QByteArray &name) const;
        QString pathOnly() const { return QUrl(QString::fromLatin1(path)).path(); }
        QUrlQuery query() const { return QUrlQuery(QUrl(QString::fromLatin1(path))); }
        // The value of a field of a form-encoded body.
        QString formValue(const QString &name) const;
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool drop = false; // close the connection without an answer

        static Response json(int status, const QByteArray &body);
        static Response redirect(const QUrl &to);
    };
    using Handler = std::function<Response(const Request &request)>;

    StandInHttpServer();

    // http://127.0.0.1:<port>
    QUrl url() const;
    // A port on 127.0.0.1 that nothing listens on right now.
    static quint16 freePort();
    void answer(int status, const QByteArray &body) { m_default = { status, body, {}, false }; }
    // Closes each connection once its request has come, without an answer.
    void dropConnections() { m_default.drop = true; }
    // Answers the requests of the method whose path (without the query) is the given one, or begins
    // with it when it ends in "*". Later routes win over earlier ones.
    void route(const QByteArray &method, const QString &path, Handler handler);
    // Bodies beyond this many bytes are counted, not kept (large uploads).
    void setBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &pathPrefix) const;

signals:
    void requestReceived();

private:
    struct Incoming;

    void serve(QTcpSocket *socket);
    // True once the buffer holds the whole head, which is then taken from it.
    static bool parseHead(QByteArray &buffer, Request &request);
    Response respond(const Request &request) const;

    QTcpServer m_server;
    QList<Request> m_requests;
    Response m_default;
    QList<std::tuple<QByteArray, QString, Handler>> m_routes;
    qint64 m_bodyLimit = 64LL * 1024 * 1024;
};
