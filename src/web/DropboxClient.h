#pragma once

#include "web/BearerRequests.h"
#include "web/DropboxRedirect.h"
#include "web/OAuthSession.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

// The Dropbox API (v2) for the program's own space in the user's Dropbox: the
// sign-in (PKCE in the browser, the redirect to a listener on the fixed port
// of the app's registration), the current account, and uploads and downloads
// of whole files at a path. The tokens live in the keyring item "Tallowfen
// Dropbox". An error answer of a route (409, such as a missing file) gives an
// empty error text; a failed request gives its network error's text.
class DropboxClient : public QObject, public DropboxRedirect
{
    Q_OBJECT

public:
    static inline const QString KeyringItem = QStringLiteral("Tallowfen Dropbox");
    // The most one upload request takes.
    static constexpr qint64 MaxUploadBytes = 150LL * 1024 * 1024;
    static inline const QString TooLargeText
        = QStringLiteral("%1 is larger than 150 MB, the most Dropbox takes in one upload.");

    using Done = std::function<void(bool success, const QString &error)>;
    using Account = std::function<void(bool success, const QString &email)>;

    explicit DropboxClient(QObject *parent = nullptr);

    OAuthSession &session() { return m_session; }
    const OAuthSession &session() const { return m_session; }
    bool isLinked() const { return m_session.isSignedIn(); }

    // Opens the browser; linkChanged() follows a successful sign-in.
    void signIn(Done done);
    // Takes a URL handed to the program when it is the answer of the sign-in under way (its state);
    // false for any other URL. The sign-in's own completion then reports.
    bool handleRedirect(const QUrl &url) override;
    // Forgets the account.
    void unlink(Done done);
    void currentAccount(Account account);

    // Streams the local file to the path, overwriting, without renaming, not muted; answers
    // "No Upload File" and sends nothing when the file cannot be reached.
    void upload(const QString &localPath, const QString &dropboxPath,
        const std::optional<QDateTime> &clientModified, Done done);
    // The destination is replaced only by a complete download.
    void download(const QString &dropboxPath, const QString &destination, Done done);

    // The "Dropbox-API-Arg" header of an upload: JSON with every character beyond ASCII escaped.
    static QByteArray uploadArgument(
        const QString &dropboxPath, const std::optional<QDateTime> &clientModified);
    static QByteArray downloadArgument(const QString &dropboxPath);

signals:
    void linkChanged(bool linked);

private:
    static QString errorText(const BearerRequests::Answer &answer);

    OAuthSession m_session;
    BearerRequests m_requests;
};
