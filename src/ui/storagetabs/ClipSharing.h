#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class Engine;
class PasteServiceClient;

// Shares a text. The social networks' public share pages open in the
// user's browser with the text (Twitter) or the text's first link
// (Facebook, whose page takes nothing else: the text goes on the clipboard
// to be pasted there). The paste service gets the text itself, and its
// answer is shown with a button that copies it. The services' addresses and
// the paste service's key are user defaults.
class ClipSharing : public QObject
{
    Q_OBJECT

public:
    static inline const QString TwitterShareUrlKey = QStringLiteral("TwitterShareURL");
    static inline const QString FacebookShareUrlKey = QStringLiteral("FacebookShareURL");
    static inline const QString PasteServiceUrlKey = QStringLiteral("PasteServiceURL");
    static inline const QString PasteServiceDevKeyKey = QStringLiteral("PasteServiceDevKey");
    static inline const QString DefaultTwitterUrl = QStringLiteral("https://twitter.com");
    static inline const QString DefaultFacebookUrl = QStringLiteral("https://www.facebook.com");
    static inline const QString DefaultPasteServiceUrl = QStringLiteral("https://pastebin.com");
    static inline const QString DefaultPasteServiceDevKey
        = QStringLiteral("1f0c6b2d9e4a8073c5d1e6f2b0a94c38");

    static inline const QString TwitterPath = QStringLiteral("/intent/tweet");
    static inline const QString FacebookPath = QStringLiteral("/sharer/sharer.php");
    static constexpr qsizetype TweetLength = 140;

    static inline const QString TwitterTitle = QStringLiteral("Twitter");
    static inline const QString FacebookTitle = QStringLiteral("Facebook");
    static inline const QString FacebookText
        = QStringLiteral("The clip's text is on the clipboard: paste it into your post on the page that "
                         "opened in your browser.");
    static inline const QString NoBrowserText = QStringLiteral("No web browser could open %1.");
    static inline const QString PasteTitle = QStringLiteral("Pastebin response");
    static inline const QString PasteStatusText
        = QStringLiteral("The paste service answered with status %1:\n%2");
    static inline const QString ErrorTitle = QStringLiteral("Error");
    static inline const QString OkButton = QStringLiteral("Ok");
    static inline const QString CopyResponseButton = QStringLiteral("Copy response");

    // The engine puts a text shared on Facebook on the clipboard.
    explicit ClipSharing(Engine &engine, QObject *parent = nullptr);

    void shareOnTwitter(const QString &text);
    void shareOnFacebook(const QString &text);
    // Posts the text under the name; the answer comes in an alert.
    void shareOnPastebin(const QString &name, const QString &text);

    // The text cut to TweetLength UTF-16 units, never inside a surrogate pair.
    static QString tweetText(const QString &text);
    static QUrl twitterUrl(const QString &base, const QString &text);
    // The share page for the text's first web link; the network's home page when it has none.
    static QUrl facebookUrl(const QString &base, const QString &text);
    static QString firstWebLink(const QString &text);

signals:
    // The paste service's answer has been shown.
    void pasteAnswered();

private:
    void open(const QString &title, const QUrl &url);
    void showPasteReply(bool ok, int status, const QString &text, const QString &error);
    static QString setting(const QString &key, const QString &fallback);

    Engine &m_engine;
    PasteServiceClient *m_pasteService;
};
