#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUrl>

// A web server on 127.0.0.1 that stands in for an outside service: it keeps
// each request it receives, bytes as they came, and gives every request the
// same answer, or drops the connection without one.
class StandInHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QList<std::pair<QByteArray, QByteArray>> headers; // names lower-cased
        QByteArray body;

        QByteArray header(const QByteArray &name) const;
    };

    StandInHttpServer();

    // http://127.0.0.1:<port>
    QUrl url() const;
    void answer(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
        m_drop = false;
    }
    // Closes each connection once its request has come, without an answer.
    void dropConnections() { m_drop = true; }
    const QList<Request> &requests() const { return m_requests; }

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);
    // True once the socket's buffer holds a whole request, which is then taken from it.
    static bool parse(QByteArray &buffer, Request &request);

    QTcpServer m_server;
    QList<Request> m_requests;
    int m_status = 200;
    QByteArray m_body;
    bool m_drop = false;
};
