#include "StandInDropbox.h"

#include "web/ServicesIni.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTcpServer>

namespace {

QJsonObject argumentOf(const StandInHttpServer::Request &request)
{
    // The server lower-cases stored header names, so this lower-case name finds the header
    // whatever case was sent. A missing or malformed header gives an empty object, whose path is
    // empty.
    return QJsonDocument::fromJson(request.header("dropbox-api-arg")).object();
}

} // namespace

StandInDropbox::StandInDropbox()
    : m_oauth(m_server, QStringLiteral("/oauth2/authorize"), QStringLiteral("/oauth2/token"))
    , m_redirectPort(StandInHttpServer::freePort())
{
    const auto authorized
        = [this](StandInHttpServer::Handler handler) { return m_oauth.guarded(std::move(handler)); };
    m_server.route("POST", QStringLiteral("/2/users/get_current_account"), authorized([this](const auto &) {
        // The guard checks the token first, so only an authorized request sees the 500.
        if (m_accountFails)
            return StandInHttpServer::Response::json(500, "{}");
        return StandInHttpServer::Response::json(
            200, QJsonDocument(QJsonObject { { "email", Email } }).toJson());
    }));
    m_server.route(
        "POST", QStringLiteral("/2/files/upload"), authorized([this](const auto &r) { return upload(r); }));
    m_server.route("POST", QStringLiteral("/2/files/download"),
        authorized([this](const auto &r) { return download(r); }));
}

void StandInDropbox::writeServicesIni() const
{
    QSettings ini(ServicesIni::path(), QSettings::IniFormat);
    const QString base = m_server.url().toString();
    ini.beginGroup(QStringLiteral("dropbox"));
    // Both api_url and content_url point at the one base, so every route is served by this server.
    ini.setValue(QStringLiteral("redirect_port"), m_redirectPort);
    ini.setValue(QStringLiteral("auth_url"), base + QStringLiteral("/oauth2/authorize"));
    ini.setValue(QStringLiteral("api_url"), base);
    ini.setValue(QStringLiteral("content_url"), base);
}

StandInHttpServer::Response StandInDropbox::upload(const StandInHttpServer::Request &request)
{
    const QJsonObject argument = argumentOf(request);
    const QString path = argument.value("path").toString();
    // Only overwrite mode is accepted; any other mode, or none, answers 400 and stores nothing.
    if (argument.value("mode").toString() != QLatin1String("overwrite"))
        return StandInHttpServer::Response::json(400, "mode");
    // A repeated upload to a path replaces both the content and the recorded argument.
    m_files.insert(path, request.body);
    m_arguments.insert(path, argument);
    return StandInHttpServer::Response::json(
        200, QJsonDocument(QJsonObject { { "path_display", path } }).toJson());
}

StandInHttpServer::Response StandInDropbox::download(const StandInHttpServer::Request &request) const
{
    const QString path = argumentOf(request).value("path").toString();
    // An unknown path answers 409 with the error tag "path".
    if (!m_files.contains(path))
        return StandInHttpServer::Response::json(
            409, R"({"error_summary":"path/not_found/..","error":{".tag":"path"}})");
    return { 200, m_files.value(path), { { "Content-Type", "application/octet-stream" } }, false };
}
