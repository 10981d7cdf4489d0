/*
 * Reads the program's own callback URLs. handle splits off the scheme at the first colon and
 * matches it, ignoring case, against the registered schemes or those given. It percent-decodes the
 * rest and keeps what follows the first "?", then readQuery picks token, user id and success flags
 * out of the "&"-separated parts. A success flag gives Activate; a token together with a user id
 * gives PostToken with the token; anything else gives an empty request. Tokens are replaced by
 * RedactedValue in every log line.
 */
#include "URLHandlerCommand.h"

#include "foundation/Logging.h"
#include "ui/shell/UrlSchemeRegistration.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QStringList TokenPrefixes
    = { QStringLiteral("oauth_token="), QStringLiteral("?oauth_token="), QStringLiteral("//oauth_token=") };
const QStringList UserIdPrefixes
    = { QStringLiteral("uid="), QStringLiteral("?uid="), QStringLiteral("//uid=") };
const QStringList SuccessPrefixes = { QStringLiteral("//success"), QStringLiteral("success=") };

bool startsWithAny(const QString &text, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes) {
        if (text.startsWith(prefix))
            return true;
    }
    return false;
}

// "oauth_token=" with any of its characters written as a percent escape, as the handler unescapes
// before it reads the query, and its value up to the next "&", plain or escaped.
const QRegularExpression &tokenPattern()
{
    // Each character becomes itself or "%" followed by its hex code: "o" becomes "(?:o|%6f)".
    // Case-insensitive matching also accepts "%6F" and "OAUTH_TOKEN=".
    static const QRegularExpression pattern = [] {
        QString key;
        for (const QChar c : QStringLiteral("oauth_token="))
            key += QStringLiteral("(?:") + QRegularExpression::escape(c) + QStringLiteral("|%")
                + QString::number(c.unicode(), 16) + QLatin1Char(')');
        // The value stops at a plain "&" or at the escaped form "%26". Only the key, captured as
        // group 1, is kept, and the value is replaced.
        return QRegularExpression(
            QStringLiteral("(%1)(?:(?!%26)[^&])*").arg(key), QRegularExpression::CaseInsensitiveOption);
    }();
    return pattern;
}

QString listText(const QStringList &parts)
{
    return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

URLHandlerCommand::Request URLHandlerCommand::performDefaultImplementation(const QString &url)
{
    return handle(url, UrlSchemeRegistration::schemes(), true);
}

URLHandlerCommand::Request URLHandlerCommand::handleOwnScheme(const QString &url, const QStringList &schemes)
{
    return handle(url, schemes, false);
}

QString URLHandlerCommand::redacted(const QString &url)
{
    QString shown = url;
    return shown.replace(tokenPattern(), QStringLiteral("\\1") + RedactedValue);
}

URLHandlerCommand::Request URLHandlerCommand::handle(
    const QString &url, const QStringList &schemes, bool fromCommand)
{
    const QString shown = redacted(url);
    // The redacted URL is logged together with its colon-separated parts, so a token never reaches
    // the log.
    qCInfo(lcUi, Step2Log, qPrintable(shown), qPrintable(listText(shown.split(QLatin1Char(':')))));
    const QStringList parts = url.split(QLatin1Char(':'));
    // Text without a colon has no scheme. It is logged as bad only when it came through the
    // command.
    if (parts.size() < 2) {
        if (fromCommand)
            qCInfo(lcUi, BadUrlLog, qPrintable(shown));
        return {};
    }
    const QString scheme = parts.first().toUpper();
    for (const QString &declared : schemes) {
        if (declared.toUpper() != scheme)
            continue;
        // Escapes are replaced before the query is split, so an escaped "?" or "&" separates too.
        QString data = QUrl::fromPercentEncoding(parts.mid(1).join(QLatin1Char(':')).toUtf8());
        const QStringList pieces = data.split(QLatin1Char('?'));
        if (pieces.size() >= 2)
            data = pieces.mid(1).join(QLatin1Char('?'));
        qCInfo(lcUi, DataLog, qPrintable(redacted(data)));
        const Query query = readQuery(data);
        // Success is checked before the token, so a URL carrying both only activates.
        if (query.success)
            return { Request::Activate, {} };
        if (query.token && query.userId)
            return { Request::PostToken, *query.token };
        return {};
    }
    return {};
}

URLHandlerCommand::Query URLHandlerCommand::readQuery(const QString &query)
{
    Query read;
    // Later duplicates overwrite earlier ones, so the last token or user id wins. Matching uses
    // the lowercased text, while the value keeps the original case.
    for (const QString &component : query.split(QLatin1Char('&'))) {
        const QString lower = component.toLower();
        // The value stands between the first and the second "=".
        const QString value = component.section(QLatin1Char('='), 1, 1);
        if (startsWithAny(lower, TokenPrefixes)) {
            qCInfo(lcUi, TokenLog, qPrintable(RedactedValue));
            read.token = value;
        } else if (startsWithAny(lower, UserIdPrefixes)) {
            qCInfo(lcUi, UserIdLog, qPrintable(value));
            read.userId = value;
        } else if (startsWithAny(lower, SuccessPrefixes)) {
            read.success = true;
        }
    }
    return read;
}
