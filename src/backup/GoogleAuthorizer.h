#pragma once

#include "web/DriveClient.h"
#include "web/GoogleOAuthClient.h"

#include <QObject>
#include <memory>
#include <optional>

// The Google Drive sign-in: whether an authorization is kept in the keyring,
// the browser sign-in and sign-out, and the Drive client every Drive request
// goes through. It answers from a copy of the keyring's item, read by load()
// when the Backup pane is made and kept in step with every write.
class GoogleAuthorizer : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool success, const QString &error)>;

    explicit GoogleAuthorizer(QObject *parent = nullptr);

    void load(Done done = {});
    bool isLoaded() const { return m_oauth.isLoaded(); }
    bool isLoggedInViaGoogle() const { return m_oauth.isSignedIn(); }
    // Makes the Drive client when there is none yet.
    void setUpAuthorizationService();
    // Keeps an authorization that can authorize in the keyring; anything else removes the item.
    void setAuthorization(const std::optional<OAuthTokens> &authorization, Done done = {});
    // A stored authorization answers success at once and opens no browser.
    void loginToGoogle(Done done);
    // Removes the keyring item and drops the Drive client; answers success.
    void logoutFromGoogle(Done done);

    // Null until set up, and after a sign-out.
    DriveClient *service() const { return m_service.get(); }
    // The signed-in account's e-mail address; empty when signed out.
    QString userEmail() const;
    GoogleOAuthClient &oauth() { return m_oauth; }

signals:
    void signedInChanged(bool signedIn);

private:
    GoogleOAuthClient m_oauth;
    std::unique_ptr<DriveClient> m_service;
};
