/*
 * Lets one running copy of the program take requests from later starts over a local socket. The
 * first start calls listen to own the socket name. A later start calls sendToRunning with the text
 * from requestForArguments, and the result tells whether a listener took it. Each request is one
 * UTF-8 line; acceptConnection reads whole lines as they arrive, and handleRequest turns them into
 * reopenRequested or urlRequested.
 */
#include "SingleInstance.h"

#include "foundation/Logging.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName)
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    // The socket sits in the runtime folder when it is set and exists, else in the temp folder,
    // and the user id in its name keeps different users' sockets apart.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tallowfen-%1.socket").arg(::getuid()));
}

QString SingleInstance::requestForArguments(const QStringList &arguments)
{
    // arguments[0] is the program; a non-empty first argument is sent as a URL request, and
    // anything else, including no argument at all, as a reopen request.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        return UrlRequestPrefix + arguments.at(1);
    return ReopenRequest;
}

bool SingleInstance::sendToRunning(const QString &request) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // Each wait is bounded by ConnectTimeoutMs, and a timeout on connecting or writing returns
    // false.
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(ConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    // The disconnect can complete at once, so the wait only runs while the socket is still open.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (m_server->listen(m_serverName))
        return true;
    // A socket left behind by a program that did not end cleanly.
    QLocalServer::removeServer(m_serverName);
    if (m_server->listen(m_serverName))
        return true;
    qCWarning(lcUi) << "Cannot listen for later starts on" << m_serverName << m_server->errorString();
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each socket deletes itself once its peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readRequests = [this, socket] {
            // Only complete lines are taken; a partial line stays buffered until its newline
            // arrives, which chopped(1) then strips.
            while (socket->canReadLine())
                handleRequest(QString::fromUtf8(socket->readLine()).chopped(1));
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        // Reading at once also picks up lines that arrived before readyRead was connected.
        readRequests();
    }
}

void SingleInstance::handleRequest(const QString &request)
{
    // Requests in neither form are logged and dropped.
    if (request == ReopenRequest)
        emit reopenRequested();
    else if (request.startsWith(UrlRequestPrefix))
        emit urlRequested(request.mid(UrlRequestPrefix.size()));
    else
        qCWarning(lcUi) << "Unknown request from a later start:" << request;
}
