#pragma once

#include "StandInHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>

// The private database's web services on 127.0.0.1: records kept by type,
// queries answered in pages of 200, writes and forced deletions. A request
// without the signed-in user's token is answered as the service does, with
// the address of its sign-in page, which sends the browser on to the
// program's callback with a new token.
class StandInICloud
{
public:
    static inline const QString Container = QStringLiteral("iCloud.test.tallowfen");
    static inline const QByteArray Token = "web-token-1";

    StandInICloud();

    // Writes the [icloud] section of services.ini that points the program here.
    void writeServicesIni() const;
    StandInHttpServer &server() { return m_server; }
    quint16 callbackPort() const { return m_callbackPort; }
    // A record of the type written by another machine.
    void addRecord(const QString &recordType, const QByteArray &data);
    // The "data" values of the records of the type, in order.
    QList<QByteArray> data(const QString &recordType) const;

private:
    StandInHttpServer::Response query(const StandInHttpServer::Request &request) const;
    StandInHttpServer::Response modify(const StandInHttpServer::Request &request);
    bool signedIn(const StandInHttpServer::Request &request) const;
    StandInHttpServer::Response authenticationRequired() const;

    StandInHttpServer m_server;
    quint16 m_callbackPort = 0;
    // Each type's records in order of writing.
    QHash<QString, QList<QJsonObject>> m_records;
    int m_next = 0;
};
