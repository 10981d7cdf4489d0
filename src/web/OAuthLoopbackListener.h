#pragma once

#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

class QTcpSocket;

// Receives the browser's redirect at the end of a sign-in: a small web server
// on 127.0.0.1 only, on a port of its choice or a fixed one. It takes the one
// request to "/" that carries the sign-in's state, answers it with a page
// that says the tab may be closed, and closes. A request with another state
// gets 400 and the wait goes on. A sign-in answers once: redirected() or
// timedOut(), never both, and after either nothing more is taken.
class OAuthLoopbackListener : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 60'000;
    static inline const QByteArray DonePage = QByteArrayLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tallowfen</title></head>"
        "<body><p>Tallowfen has your answer. You can close this tab.</p></body></html>");

    explicit OAuthLoopbackListener(QObject *parent = nullptr);

    // Listens for the redirect that carries the state; port 0 takes any free one. False, with
    // errorString(), when the port cannot be had.
    bool start(quint16 port, const QString &state, int timeoutMs = TimeoutMs);
    // Listens for the first redirect that carries the key with any value, for a service whose answer
    // carries no state of ours; only a sign-in under way, for its time limit, can take one.
    bool startForKey(quint16 port, const QString &key, int timeoutMs = TimeoutMs);
    // Stops waiting without an answer.
    void stop();
    bool isListening() const { return m_server.isListening(); }
    QString errorString() const { return m_server.errorString(); }
    // http://127.0.0.1:<port>/
    QUrl redirectUri() const;

signals:
    // The redirect's query: "code" or "error" (with "error_description"), and "state".
    void redirected(const QUrlQuery &query);
    void timedOut();

private:
    bool listen(quint16 port, const QString &key, const QString &state, bool anyValue, int timeoutMs);
    void serve(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const QByteArray &target);
    static void reply(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body);

    QTcpServer m_server;
    QTimer m_timeout;
    // The query item the redirect must carry, and the value it must have unless any will do.
    QString m_key;
    QString m_state;
    bool m_anyValue = false;
};
