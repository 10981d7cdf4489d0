#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The desktop's keyring: small secrets (sign-in tokens) kept by the user's
// session, never in a file of ours. Every call answers later, from the event
// loop, so no caller waits on the keyring and no event loop is nested.
class SecretStore
{
public:
    // The service every item of the program is filed under.
    static inline const QString ServiceName = QStringLiteral("Tallowfen");
    static inline const QString NoKeyringText = QStringLiteral(
        "No keyring is available. Tallowfen keeps sign-ins only in the desktop's keyring (Secret Service, "
        "such as GNOME Keyring or KWallet): please install or unlock one and try again.");

    struct Answer
    {
        bool ok = false;
        // A read found no item of that name; ok is false then.
        bool missing = false;
        QByteArray secret;
        QString error;
    };
    using Done = std::function<void(const Answer &answer)>;

    virtual ~SecretStore() = default;

    virtual void read(const QString &item, Done done) = 0;
    virtual void write(const QString &item, const QByteArray &secret, Done done) = 0;
    // Removing an item that does not exist succeeds.
    virtual void remove(const QString &item, Done done) = 0;
};

template<> std::unique_ptr<SecretStore> Platform::createDefault<SecretStore>();
