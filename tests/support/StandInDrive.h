#pragma once

#include "StandInHttpServer.h"
#include "StandInOAuthProvider.h"

#include <QMap>
#include <QStringList>

// Google's sign-in and the Drive files API as far as the program uses them,
// on a stand-in server: files with names, parents and contents, found by the
// program's queries, made and replaced by resumable uploads.
class StandInDrive
{
public:
    static inline const QString Email = QStringLiteral("drive.user@example.org");

    struct File
    {
        QString id;
        QString name;
        QString mimeType;
        QStringList parents;
        bool trashed = false;
        QByteArray content;
    };

    StandInDrive();

    StandInHttpServer &server() { return m_server; }
    StandInOAuthProvider &oauth() { return m_oauth; }
    // Writes the [google] group of services.ini, pointing every address here.
    void writeServicesIni() const;

    QString addFile(const File &file);
    QList<File> files() const { return m_files.values(); }
    // The files named so that are not in the trash.
    QList<File> filesNamed(const QString &name) const;
    // Downloads break off after the answer's head.
    void setBreakDownloads(bool broken) { m_breakDownloads = broken; }

private:
    StandInHttpServer::Response list(const StandInHttpServer::Request &request) const;
    StandInHttpServer::Response createFolder(const StandInHttpServer::Request &request);
    StandInHttpServer::Response startUpload(const StandInHttpServer::Request &request);
    StandInHttpServer::Response finishUpload(const StandInHttpServer::Request &request);
    StandInHttpServer::Response download(const StandInHttpServer::Request &request) const;
    bool matches(const File &file, const QString &query) const;

    StandInHttpServer m_server;
    StandInOAuthProvider m_oauth;
    QMap<QString, File> m_files;
    QMap<QString, File> m_sessions; // upload address -> the file it makes or replaces
    int m_next = 0;
    bool m_breakDownloads = false;
};
