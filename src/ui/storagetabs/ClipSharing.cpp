/*
 * Shares a clip's text through the browser or a paste service. Twitter and Facebook addresses are
 * built from a base read from the user defaults, or a built-in one, and opened with an alert when
 * no browser takes them. A paste post goes through the client, whose finished signal brings the
 * reply to showPasteReply, which alerts the outcome and emits pasteAnswered.
 */
#include "ClipSharing.h"

#include "engine/Engine.h"
#include "platform/Alerts.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "web/PasteServiceClient.h"

#include <QRegularExpression>

namespace {

// The base address without the slashes that end it, so a path can follow.
QString withoutTrailingSlash(QString base)
{
    // Every trailing slash is dropped, so a base ending in two slashes still joins the path with
    // one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// A query value as UTF-8 with everything but letters, digits and "-._~" escaped ("+", "&", "%" included).
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

ClipSharing::ClipSharing(Engine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_pasteService(new PasteServiceClient(this))
{
    connect(
        m_pasteService, &PasteServiceClient::finished, this, [this](const PasteServiceClient::Reply &reply) {
            showPasteReply(reply.ok, reply.status, reply.text, reply.error);
        });
}

QString ClipSharing::tweetText(const QString &text)
{
    // Longer text is cut to TweetLength UTF-16 units; when the cut would fall inside a surrogate
    // pair, the high half goes too, one unit shorter, so no character is split.
    if (text.size() <= TweetLength)
        return text;
    qsizetype length = TweetLength;
    if (text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    return text.left(length);
}

QUrl ClipSharing::twitterUrl(const QString &base, const QString &text)
{
    // The query is escaped already, so the address is read as encoded instead of escaped again.
    return QUrl::fromEncoded(
        (withoutTrailingSlash(base) + TwitterPath + QStringLiteral("?text=") + queryValue(tweetText(text)))
            .toUtf8(),
        QUrl::StrictMode);
}

QUrl ClipSharing::facebookUrl(const QString &base, const QString &text)
{
    const QString link = firstWebLink(text);
    // Without a link in the text, the base site itself opens, with a single trailing slash.
    if (link.isEmpty())
        return QUrl(withoutTrailingSlash(base) + QLatin1Char('/'));
    return QUrl::fromEncoded(
        (withoutTrailingSlash(base) + FacebookPath + QStringLiteral("?u=") + queryValue(link)).toUtf8(),
        QUrl::StrictMode);
}

QString ClipSharing::firstWebLink(const QString &text)
{
    static const QRegularExpression link(
        QStringLiteral(R"(\bhttps?://[^\s<>"]+)"), QRegularExpression::CaseInsensitiveOption);
    // Only the first match is used; with none, captured() is empty and the loop does nothing.
    QString found = link.match(text).captured();
    // Punctuation that ends a sentence or closes a bracket belongs to the text, not the link.
    while (!found.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(found.back()))
        found.chop(1);
    return found;
}

void ClipSharing::shareOnTwitter(const QString &text)
{
    open(TwitterTitle, twitterUrl(setting(TwitterShareUrlKey, DefaultTwitterUrl), text));
}

void ClipSharing::shareOnFacebook(const QString &text)
{
    // The text is the user's to paste on the page, not a new clip.
    m_engine.writeClipboard(PasteboardContents::plainText(text));
    const QUrl url = facebookUrl(setting(FacebookShareUrlKey, DefaultFacebookUrl), text);
    if (Platform::get<Workspace>().openUrl(url))
        Platform::get<Alerts>().show({ FacebookTitle, FacebookText, { OkButton } });
    else
        Platform::get<Alerts>().show({ FacebookTitle, NoBrowserText.arg(url.toString()), { OkButton } });
}

void ClipSharing::shareOnPastebin(const QString &name, const QString &text)
{
    // Address and key are read at each post, so a changed setting takes effect on the next one.
    m_pasteService->setBaseUrl(QUrl(setting(PasteServiceUrlKey, DefaultPasteServiceUrl)));
    m_pasteService->setDevKey(setting(PasteServiceDevKeyKey, DefaultPasteServiceDevKey));
    m_pasteService->post(name, text);
}

void ClipSharing::open(const QString &title, const QUrl &url)
{
    if (!Platform::get<Workspace>().openUrl(url))
        Platform::get<Alerts>().show({ title, NoBrowserText.arg(url.toString()), { OkButton } });
}

void ClipSharing::showPasteReply(bool ok, int status, const QString &text, const QString &error)
{
    Alerts &alerts = Platform::get<Alerts>();
    if (ok) {
        alerts.show({ PasteTitle, text, { OkButton, CopyResponseButton } }, [text](int button) {
            // Only the button at index 1 copies the reply text; any other choice does nothing
            // more.
            if (button == 1)
                Platform::get<Pasteboard>().write(PasteboardContents::plainText(text));
        });
    } else if (status != 0) {
        // A failed reply with a status shows that status and the reply text; with status zero only
        // the client's error text is shown.
        alerts.show({ PasteTitle, PasteStatusText.arg(QString::number(status), text), { OkButton } });
    } else {
        alerts.show({ ErrorTitle, error, { OkButton } });
    }
    emit pasteAnswered();
}

QString ClipSharing::setting(const QString &key, const QString &fallback)
{
    const QString value = Platform::get<UserDefaults>().value(key).toString();
    // An unset key reads as an empty string, so it falls back just like an empty value.
    return value.isEmpty() ? fallback : value;
}
