#pragma once

#include "web/OAuthSession.h"

// The Google sign-in: PKCE in the browser with a loopback listener on a port
// of its own choosing, the scopes "email" and Drive's per-file scope, and the
// account's e-mail from the userinfo endpoint. The keyring item is
// "Tallowfen Google Drive".
class GoogleOAuthClient : public OAuthSession
{
    Q_OBJECT

public:
    static inline const QString KeyringItem = QStringLiteral("Tallowfen Google Drive");
    static inline const QString Scope = QStringLiteral("email https://www.googleapis.com/auth/drive.file");

    explicit GoogleOAuthClient(QObject *parent = nullptr);

protected:
    void completeAccount(const OAuthTokens &tokens, std::function<void(const OAuthTokens &)> next,
        std::function<void(const QString &error)> failed) override;
};
