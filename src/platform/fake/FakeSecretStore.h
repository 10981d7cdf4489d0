#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QStringList>

// A keyring in memory. Like the real one it answers from the event loop; a
// test can take it away (every call then fails as without a Secret Service)
// and sees which items were written.
class FakeSecretStore : public SecretStore
{
public:
    static FakeSecretStore *install();

    void read(const QString &item, Done done) override;
    void write(const QString &item, const QByteArray &secret, Done done) override;
    void remove(const QString &item, Done done) override;

    void setAvailable(bool available) { m_available = available; }
    bool contains(const QString &item) const { return m_items.contains(item); }
    QByteArray secret(const QString &item) const { return m_items.value(item); }
    void setSecret(const QString &item, const QByteArray &secret) { m_items.insert(item, secret); }
    // Calls made so far, as "read <item>", "write <item>", "remove <item>".
    const QStringList &calls() const { return m_calls; }

private:
    void answerLater(const Answer &answer, Done done);

    QHash<QString, QByteArray> m_items;
    QStringList m_calls;
    bool m_available = true;
};
