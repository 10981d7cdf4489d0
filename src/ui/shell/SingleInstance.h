#pragma once

#include <QObject>

class QLocalServer;

// One running program per user: the first start listens on a local socket
// of the user's; a later start hands its request (reopen the window, a URL,
// the URL command, or a shortcut of the selected text) to the running one and
// ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static inline const QString ReopenRequest = QStringLiteral("reopen");
    static inline const QString UrlRequestPrefix = QStringLiteral("url ");
    static inline const QString OpenUrlRequestPrefix = QStringLiteral("open-url ");
    static inline const QString AddSelectionRequest = QStringLiteral("add-selection");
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
    // Sends the signal the request asks for: a later start's, or this start's own once it runs.
    void handleRequest(const QString &request);

signals:
    void reopenRequested();
    void urlRequested(const QString &url);
    void urlCommandRequested(const QString &url);
    void addSelectionRequested();

private:
    // Whether the process at the other end of the connected local socket runs as this user.
    static bool peerIsThisUser(qintptr socketDescriptor);
    void acceptConnection();

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};
