#include "StandInDrive.h"

#include "web/ServicesIni.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

namespace {

StandInHttpServer::Response notFound()
{
    // The answer to an unknown file id, an unknown or spent upload session, and a download without
    // alt=media.
    return StandInHttpServer::Response::json(404, R"({"error":{"code":404,"message":"File not found."}})");
}

} // namespace

StandInDrive::StandInDrive()
    : m_oauth(m_server, QStringLiteral("/auth"), QStringLiteral("/token"))
{
    // Each API route below goes through this wrapper; the /auth and /token routes that the
    // provider adds itself stay unwrapped.
    const auto authorized
        = [this](StandInHttpServer::Handler handler) { return m_oauth.guarded(std::move(handler)); };
    m_server.route("GET", QStringLiteral("/userinfo"), authorized([](const auto &) {
        return StandInHttpServer::Response::json(
            200, QJsonDocument(QJsonObject { { "email", Email } }).toJson());
    }));
    m_server.route(
        "GET", QStringLiteral("/drive/v3/files"), authorized([this](const auto &r) { return list(r); }));
    m_server.route("POST", QStringLiteral("/drive/v3/files"),
        authorized([this](const auto &r) { return createFolder(r); }));
    m_server.route("POST", QStringLiteral("/upload/drive/v3/files"),
        authorized([this](const auto &r) { return startUpload(r); }));
    // A PATCH on an existing file's id also opens an upload session, and finishing that session
    // replaces the file under its own id.
    m_server.route("PATCH", QStringLiteral("/upload/drive/v3/files/*"),
        authorized([this](const auto &r) { return startUpload(r); }));
    m_server.route("PUT", QStringLiteral("/upload/session/*"),
        authorized([this](const auto &r) { return finishUpload(r); }));
    // route() prepends, so this route is tried first, but its prefix ends in a slash, so a plain
    // /drive/v3/files list request does not match it and still reaches list().
    m_server.route("GET", QStringLiteral("/drive/v3/files/*"),
        authorized([this](const auto &r) { return download(r); }));
}

void StandInDrive::writeServicesIni() const
{
    // QSettings writes the group to services.ini when ini is destroyed at the end of the method.
    QSettings ini(ServicesIni::path(), QSettings::IniFormat);
    const QString base = m_server.url().toString();
    ini.beginGroup(QStringLiteral("google"));
    ini.setValue(QStringLiteral("auth_url"), base + QStringLiteral("/auth"));
    ini.setValue(QStringLiteral("token_url"), base + QStringLiteral("/token"));
    ini.setValue(QStringLiteral("userinfo_url"), base + QStringLiteral("/userinfo"));
    // api_url is the bare base, so the program's /drive/v3/files and /upload/... paths land on the
    // routes above.
    ini.setValue(QStringLiteral("api_url"), base);
}

QString StandInDrive::addFile(const File &file)
{
    File added = file;
    // A file without an id gets "file-N" from the shared counter, so ids skip numbers used by
    // sessions: after one session, the next new file is file-2. A file with an id keeps it, and
    // insert replaces any file already stored under that id.
    if (added.id.isEmpty())
        added.id = QStringLiteral("file-%1").arg(++m_next);
    m_files.insert(added.id, added);
    return added.id;
}

QList<StandInDrive::File> StandInDrive::filesNamed(const QString &name) const
{
    QList<File> found;
    // Trashed files are left out even when the name matches.
    for (const File &file : m_files)
        if (file.name == name && !file.trashed)
            found << file;
    return found;
}

// The program's queries are clauses "key='value'" and "trashed=false" joined by " and ".
bool StandInDrive::matches(const File &file, const QString &query) const
{
    // Example: "name='notes' and trashed=false" splits into two clauses. The first puts notes in
    // group 2, and the second puts false in group 3. A part that fits neither form, including the
    // empty query's single empty part, makes the whole query fail, so a list without q matches
    // nothing.
    static const QRegularExpression clause(QStringLiteral("^(\\w+)(?:='([^']*)'|=(\\w+))$"));
    for (const QString &part : query.split(QStringLiteral(" and "))) {
        const QRegularExpressionMatch match = clause.match(part);
        if (!match.hasMatch())
            return false;
        const QString key = match.captured(1);
        // A quoted empty value leaves group 2 empty and falls back to group 3, which is empty too,
        // so both forms give the empty string.
        const QString value = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
        // parents holds when the value is one of the file's parents. trashed compares the file's
        // flag with the word being "true", so "false" or any other word requires an untrashed
        // file. An unknown key fails the clause.
        const bool ok = key == QLatin1String("name") ? file.name == value
            : key == QLatin1String("mimeType")       ? file.mimeType == value
            : key == QLatin1String("parents")        ? file.parents.contains(value)
            : key == QLatin1String("trashed")        ? file.trashed == (value == QLatin1String("true"))
                                                     : false;
        if (!ok)
            return false;
    }
    return true;
}

StandInHttpServer::Response StandInDrive::list(const StandInHttpServer::Request &request) const
{
    // Fully decoding q gives the quotes and spaces as the program wrote them; a missing q gives an
    // empty query.
    const QString query = request.query().queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    QJsonArray found;
    for (const File &file : m_files)
        if (matches(file, query))
            found.append(QJsonObject { { "id", file.id }, { "name", file.name } });
    return StandInHttpServer::Response::json(200, QJsonDocument(QJsonObject { { "files", found } }).toJson());
}

StandInHttpServer::Response StandInDrive::createFolder(const StandInHttpServer::Request &request)
{
    // An empty or unparsable body gives an empty object, so the folder gets an empty name and
    // type. It never has parents or content.
    const QJsonObject metadata = QJsonDocument::fromJson(request.body).object();
    const QString id = addFile(
        { {}, metadata.value("name").toString(), metadata.value("mimeType").toString(), {}, false, {} });
    return StandInHttpServer::Response::json(200, QJsonDocument(QJsonObject { { "id", id } }).toJson());
}

StandInHttpServer::Response StandInDrive::startUpload(const StandInHttpServer::Request &request)
{
    // Any uploadType other than resumable answers 400, and no session is opened.
    if (request.query().queryItemValue(QStringLiteral("uploadType")) != QLatin1String("resumable"))
        return StandInHttpServer::Response::json(400, R"({"error":{"code":400,"message":"resumable only"}})");
    const QJsonObject metadata = QJsonDocument::fromJson(request.body).object();
    File file;
    // PATCH starts from the stored file, keeping its id, type, parents and trashed flag, so
    // finishUpload's addFile overwrites that entry. An unknown id gives 404.
    if (request.method == "PATCH") {
        file = m_files.value(request.pathOnly().section(QLatin1Char('/'), -1));
        if (file.id.isEmpty())
            return notFound();
    } else {
        // A new file has no id yet, so addFile assigns one when the upload finishes.
        file.mimeType = metadata.value("mimeType").toString();
        for (const QJsonValue &parent : metadata.value("parents").toArray())
            file.parents << parent.toString();
    }
    // Both cases take the name from the metadata.
    file.name = metadata.value("name").toString();
    const QString session = QStringLiteral("/upload/session/%1").arg(++m_next);
    m_sessions.insert(session, file);
    StandInHttpServer::Response response = StandInHttpServer::Response::json(200, {});
    response.headers.append({ "Location", (m_server.url().toString() + session).toLatin1() });
    return response;
}

StandInHttpServer::Response StandInDrive::finishUpload(const StandInHttpServer::Request &request)
{
    // take() below removes the session, so a second PUT to the same address also gets 404.
    if (!m_sessions.contains(request.pathOnly()))
        return notFound();
    File file = m_sessions.take(request.pathOnly());
    // request.body holds at most the server's body limit, so the stored content is cut to that
    // many bytes.
    file.content = request.body;
    const QString id = addFile(file);
    return StandInHttpServer::Response::json(200, QJsonDocument(QJsonObject { { "id", id } }).toJson());
}

StandInHttpServer::Response StandInDrive::download(const StandInHttpServer::Request &request) const
{
    // The id is the last path segment. Both a missing file and a request without alt=media answer
    // 404.
    const File file = m_files.value(request.pathOnly().section(QLatin1Char('/'), -1));
    if (file.id.isEmpty() || request.query().queryItemValue(QStringLiteral("alt")) != QLatin1String("media"))
        return notFound();
    // drop makes the server abort the socket after reading the request, without writing a
    // response.
    if (m_breakDownloads)
        return { 200, {}, {}, true };
    return { 200, file.content, { { "Content-Type", "application/octet-stream" } }, false };
}
