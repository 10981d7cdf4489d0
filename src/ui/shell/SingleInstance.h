#pragma once

#include <QObject>

class QLocalServer;

// One running program per user: the first start listens on a local socket
// of the user's; a later start hands its request (reopen the window, or a
// URL) to the running one and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static inline const QString ReopenRequest = QStringLiteral("reopen");
    static inline const QString UrlRequestPrefix = QStringLiteral("url ");
    static constexpr int ConnectTimeoutMs = 1000;

    explicit SingleInstance(const QString &serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's socket in the runtime folder. Without one, in a folder of the
    // temporary folder that only the user can enter, or, when another user has
    // taken its name, in the preferences folder: never where another user
    // could make the socket first.
    static QString defaultServerName();

    // Hands the request to a running program; false when none runs.
    bool sendToRunning(const QString &request) const;
    // Becomes the running program, taking over a socket that nobody serves;
    // false when the socket cannot be made.
    bool listen();

signals:
    void reopenRequested();
    void urlRequested(const QString &url);

private:
    // Whether the process at the other end of the connected local socket runs as this user.
    static bool peerIsThisUser(qintptr socketDescriptor);
    void acceptConnection();
    void handleRequest(const QString &request);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};
