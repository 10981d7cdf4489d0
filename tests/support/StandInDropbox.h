#pragma once

#include "StandInHttpServer.h"
#include "StandInOAuthProvider.h"

#include <QJsonObject>
#include <QMap>

// Dropbox's sign-in, current account, upload and download on a stand-in
// server: files by path, each with the argument of its last upload. The
// sign-in's redirect port is a free one found when the stand-in is made.
class StandInDropbox
{
public:
    static inline const QString Email = QStringLiteral("box.user@example.org");

    StandInDropbox();

    StandInHttpServer &server() { return m_server; }
    StandInOAuthProvider &oauth() { return m_oauth; }
    quint16 redirectPort() const { return m_redirectPort; }
    // Writes the [dropbox] group of services.ini, pointing every address here.
    void writeServicesIni() const;

    QMap<QString, QByteArray> files() const { return m_files; }
    void setFile(const QString &path, const QByteArray &content) { m_files.insert(path, content); }
    // The "Dropbox-API-Arg" of the last upload to the path.
    QJsonObject uploadArgument(const QString &path) const { return m_arguments.value(path); }
    // The account route answers 500.
    void setAccountFails(bool fails) { m_accountFails = fails; }

private:
    StandInHttpServer::Response upload(const StandInHttpServer::Request &request);
    StandInHttpServer::Response download(const StandInHttpServer::Request &request) const;

    StandInHttpServer m_server;
    StandInOAuthProvider m_oauth;
    quint16 m_redirectPort = 0;
    QMap<QString, QByteArray> m_files;
    QMap<QString, QJsonObject> m_arguments;
    bool m_accountFails = false;
};
