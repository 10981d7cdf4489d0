#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a URL of one of the program's own schemes asks for, and the URL
// command (`tallowfen --open-url <url>`), which asks the same without the
// Dropbox sign-in's look first.
//
// The part after the scheme is unescaped, its query taken after the first
// "?", and each "&"-separated component read by the prefix of its lower-case
// form: "//success" or "success=" marks a sign-in page's success and asks to
// bring the program forward; "oauth_token=" and "uid=" (each also after "?" or
// "//") hand over the token and user id of an older Dropbox sign-in, their
// value taken up to the component's second "=". A success mark wins over a
// token; a token or a user id alone asks nothing.
//
// Any program can send such a URL, so a token is never written to the log:
// every line shows its value as "<redacted>".
class URLHandlerCommand
{
public:
    static constexpr const char *Step2Log = "Step 2: %s\nURLHandlerCommand = %s";
    static constexpr const char *BadUrlLog = "bad url: %s";
    static constexpr const char *DataLog = "data = %s";
    static constexpr const char *TokenLog = "CALLBACK oauth_token: %s";
    static constexpr const char *UserIdLog = "CALLBACK oauthUID: %s";
    static inline const QString RedactedValue = QStringLiteral("<redacted>");

    // What the URL asks of the program.
    struct Request
    {
        enum Kind { Nothing, Activate, PostToken };
        Kind kind = Nothing;
        QString token; // the token to post, for PostToken

        bool operator==(const Request &) const = default;
    };

    // The URL command: a text without ":" is logged as a bad URL; the rest
    // goes through handleOwnScheme() with the program's schemes.
    static Request performDefaultImplementation(const QString &url);
    // Reads a URL of one of `schemes` (compared without regard to case); a URL
    // of another scheme asks nothing and is not logged beyond its first line.
    static Request handleOwnScheme(const QString &url, const QStringList &schemes);
    // The text with the value of every oauth_token it holds, escaped or not,
    // written as "<redacted>": the form of a URL that log lines show.
    static QString redacted(const QString &url);

    // Posted with the handed-over token as object (a const QString *, valid while it is delivered).
    static inline const QString OAuthTokenNotification = QStringLiteral("oauthTokenNotification");

private:
    struct Query
    {
        std::optional<QString> token;
        std::optional<QString> userId;
        bool success = false;
    };
    static Request handle(const QString &url, const QStringList &schemes, bool fromCommand);
    static Query readQuery(const QString &query);
};
