/*
 * Stands in for the private database's web services on its own server. Query and modify requests
 * under the container's development path are served only when the query string carries the fixed
 * token; otherwise they get 421 with a link to /signin. That page redirects to the program's
 * callback port with the token, so the next request passes. Records are kept per type as JSON
 * objects. addRecord and create operations both name records r0, r1, ... from m_next, and data()
 * decodes their base64 payloads.
 */
#include "StandInICloud.h"

#include "web/ServicesIni.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

QJsonObject bodyOf(const StandInHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

StandInHttpServer::Response json(int status, const QJsonObject &body)
{
    // Answers are written in compact JSON.
    return StandInHttpServer::Response::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace

StandInICloud::StandInICloud()
    : m_callbackPort(StandInHttpServer::freePort())
{
    // The container and the development environment are part of the path, so a request for any
    // other container finds no route and gets the server's default answer.
    const QString base = QStringLiteral("/database/1/%1/development/private/records/").arg(Container);
    m_server.route("POST", base + "query", [this](const auto &request) {
        return signedIn(request) ? query(request) : authenticationRequired();
    });
    m_server.route("POST", base + "modify", [this](const auto &request) {
        return signedIn(request) ? modify(request) : authenticationRequired();
    });
    // /signin needs no token. It always sends the browser to the callback port with ckWebAuthToken
    // set to Token, which signedIn then accepts.
    m_server.route("GET", "/signin", [this](const auto &) {
        return StandInHttpServer::Response::redirect(
            QUrl(QStringLiteral("http://127.0.0.1:%1/?ckWebAuthToken=%2")
                     .arg(m_callbackPort)
                     .arg(QString(Token))));
    });
}

void StandInICloud::writeServicesIni() const
{
    QSettings ini(ServicesIni::path(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("icloud"));
    ini.setValue(QStringLiteral("container"), Container);
    ini.setValue(QStringLiteral("api_token"), QStringLiteral("api-token"));
    ini.setValue(QStringLiteral("environment"), QStringLiteral("development"));
    ini.setValue(QStringLiteral("api_url"), m_server.url().toString());
    ini.setValue(QStringLiteral("callback_port"), m_callbackPort);
}

void StandInICloud::addRecord(const QString &recordType, const QByteArray &data)
{
    // The payload goes into a BYTES field as base64, the same shape that data() reads back.
    const QJsonObject field { { "value", QString::fromLatin1(data.toBase64()) }, { "type", "BYTES" } };
    // Post-increment names the first record r0.
    m_records[recordType] << QJsonObject { { "recordName", QStringLiteral("r%1").arg(m_next++) },
        { "recordType", recordType }, { "fields", QJsonObject { { "data", field } } } };
}

QList<QByteArray> StandInICloud::data(const QString &recordType) const
{
    QList<QByteArray> found;
    for (const QJsonObject &record : m_records.value(recordType))
        found << QByteArray::fromBase64(
            record.value("fields").toObject().value("data").toObject().value("value").toString().toLatin1());
    return found;
}

bool StandInICloud::signedIn(const StandInHttpServer::Request &request) const
{
    // Only the query string is checked; a token sent in a header or the body does not count.
    return request.query().queryItemValue(QStringLiteral("ckWebAuthToken")) == QString(Token);
}

StandInHttpServer::Response StandInICloud::authenticationRequired() const
{
    return json(421,
        { { "serverErrorCode", "AUTHENTICATION_REQUIRED" }, { "reason", "request needs authorization" },
            { "redirectURL", m_server.url().toString() + "/signin" } });
}

StandInHttpServer::Response StandInICloud::query(const StandInHttpServer::Request &request) const
{
    const QJsonObject body = bodyOf(request);
    const QList<QJsonObject> records
        = m_records.value(body.value("query").toObject().value("recordType").toString());
    // The continuation marker is the start index as a string; no marker reads as 0. Example: with
    // 450 records and no limit, the first page holds 0–199 with marker "200", and the second holds
    // 200–399 with marker "400". The third holds 400–449 with no marker, since 600 is not below
    // 450.
    const int from = body.value("continuationMarker").toString().toInt();
    const int limit = body.value("resultsLimit").toInt(200);
    QJsonArray page;
    // std::min stops at the end of a short last page; a marker past the end gives an empty page
    // and no marker.
    for (int i = from; i < std::min(int(records.size()), from + limit); ++i)
        page.append(records[i]);
    QJsonObject answer { { "records", page } };
    if (from + limit < records.size())
        answer.insert("continuationMarker", QString::number(from + limit));
    return json(200, answer);
}

StandInHttpServer::Response StandInICloud::modify(const StandInHttpServer::Request &request)
{
    QJsonArray answered;
    for (const QJsonValue &value : bodyOf(request).value("operations").toArray()) {
        const QJsonObject operation = value.toObject();
        QJsonObject record = operation.value("record").toObject();
        // Every operation type other than create is handled as a deletion by record name, across
        // all types.
        if (operation.value("operationType").toString() == "create") {
            // A created record always gets a fresh name, replacing any name the request gave.
            record.insert("recordName", QStringLiteral("r%1").arg(m_next++));
            m_records[record.value("recordType").toString()] << record;
        } else {
            const QString name = record.value("recordName").toString();
            for (QList<QJsonObject> &records : m_records)
                records.removeIf(
                    [&name](const QJsonObject &kept) { return kept.value("recordName") == name; });
        }
        // Each operation's record is echoed back, for a create with its new name.
        answered.append(record);
    }
    return json(200, { { "records", answered } });
}
