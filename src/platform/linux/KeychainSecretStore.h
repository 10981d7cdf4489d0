#pragma once

#include "platform/SecretStore.h"

namespace QKeychain {
class Job;
}

// The keyring through QtKeychain on the Secret Service (or KWallet). It never
// falls back to a plain-text file: without a keyring every call fails with
// SecretStore::NoKeyringText.
class KeychainSecretStore : public SecretStore
{
public:
    void read(const QString &item, Done done) override;
    void write(const QString &item, const QByteArray &secret, Done done) override;
    void remove(const QString &item, Done done) override;

private:
    static void run(QKeychain::Job *job, const QString &item, Done done);
};
