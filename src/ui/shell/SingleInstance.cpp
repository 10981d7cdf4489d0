/*
 * Keeps one running program per user over a local socket. A start first tries sendToRunning, which
 * sends one newline-ended UTF-8 request. If nothing answers, the start calls listen and becomes
 * the server. Each accepted connection is checked for the peer's user, split into lines, and
 * passed to handleRequest, which turns each line into a signal. defaultServerName places the
 * socket only in a folder this user owns and others cannot enter.
 */
#include "SingleInstance.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName)
{ }

SingleInstance::~SingleInstance() = default;

namespace {

// A folder that exists, is no link, belongs to this user and admits nobody else.
bool isPrivateFolder(const QString &folder)
{
    // lstat does not follow a link, so a symbolic link to a private folder still fails S_ISDIR.
    // The 077 mask rejects any group or other permission bit: a mode of 0700 passes, while 0750
    // fails.
    struct stat info = {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The folder, made private to the user when it is missing; empty when it exists and is not private.
QString privateFolder(const QString &folder)
{
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // mkdir fails harmlessly when the folder exists, and the check then decides. A folder another
    // user made under this name comes back empty.
    return isPrivateFolder(folder) ? folder : QString();
}

} // namespace

QString SingleInstance::defaultServerName()
{
    // The user id is in both the socket's name and the temporary folder's name, so different users
    // never share a path.
    const QString socketName = QStringLiteral("tallowfen-%1.socket").arg(::getuid());
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is used only if it is set and private. Otherwise the program falls back
    // to a per-user folder in the temporary folder.
    if (folder.isEmpty() || !isPrivateFolder(folder))
        folder
            = privateFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("tallowfen-%1").arg(::getuid())));
    // An empty result means the temporary-folder choice existed but was not private. The
    // preferences folder is then created and restricted to the owner.
    if (folder.isEmpty()) {
        folder = AppFolders::preferences();
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    return QDir(folder).filePath(socketName);
}

bool SingleInstance::peerIsThisUser(qintptr socketDescriptor)
{
    // SO_PEERCRED gives the credentials of the process at the other end of a Unix socket. A failed
    // call counts as another user.
    struct ucred peer = {};
    socklen_t length = sizeof(peer);
    return ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0
        && peer.uid == ::getuid();
}

bool SingleInstance::sendToRunning(const QString &request) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // No answer within the timeout is read as "no program runs". A false return tells the caller
    // to listen itself.
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        qCWarning(lcUi) << "The program listening on" << m_serverName << "runs as another user";
        return false;
    }
    // The newline ends the request. The server splits what it reads into lines, so several
    // requests on one connection stay apart.
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(ConnectTimeoutMs))
        return false;
    // Waiting for the disconnect, when it is not immediate, lets the written bytes leave before
    // the socket object is destroyed on return.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // The socket file gets permissions for this user only, in addition to the peer check made on
    // each connection.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (m_server->listen(m_serverName))
        return true;
    // A socket left behind by a program that did not end cleanly.
    QLocalServer::removeServer(m_serverName);
    // The retry follows removeServer, which deletes whatever file holds the name, live or not.
    // Because of this, listen belongs after sendToRunning has found nobody answering.
    if (m_server->listen(m_serverName))
        return true;
    qCWarning(lcUi) << "Cannot listen for later starts on" << m_serverName << m_server->errorString();
    return false;
}

void SingleInstance::acceptConnection()
{
    // Drains every pending connection, because one newConnection signal can stand for several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            qCWarning(lcUi) << "Refused a request from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // canReadLine holds back a partial line until a later readyRead completes it. chopped(1)
        // removes the newline that readLine keeps.
        const auto readRequests = [this, socket] {
            while (socket->canReadLine())
                handleRequest(QString::fromUtf8(socket->readLine()).chopped(1));
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        // Data that arrived before readyRead was connected is read now; otherwise it would wait
        // for more bytes.
        readRequests();
    }
}

void SingleInstance::handleRequest(const QString &request)
{
    // Exact requests match whole lines, while URL requests match by prefix and pass on the rest.
    // "url " and "open-url " differ from the first character, so neither shadows the other.
    if (request == ReopenRequest)
        emit reopenRequested();
    else if (request.startsWith(UrlRequestPrefix))
        emit urlRequested(request.mid(UrlRequestPrefix.size()));
    else if (request.startsWith(OpenUrlRequestPrefix))
        emit urlCommandRequested(request.mid(OpenUrlRequestPrefix.size()));
    else if (request == AddSelectionRequest)
        emit addSelectionRequested();
    else
        qCWarning(lcUi) << "Unknown request from a later start:" << request;
}
