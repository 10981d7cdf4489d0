/*
 * Keeps the keyring in a hash. Each call is logged, then its answer is posted to the application
 * object, so the callback runs on a later event-loop pass.
 */
#include "FakeSecretStore.h"

#include <QCoreApplication>

FakeSecretStore *FakeSecretStore::install()
{
    auto store = std::make_unique<FakeSecretStore>();
    FakeSecretStore *raw = store.get();
    Platform::install<SecretStore>(std::move(store));
    return raw;
}

void FakeSecretStore::read(const QString &item, Done done)
{
    m_calls << QStringLiteral("read ") + item;
    Answer answer;
    // Unavailability wins over any stored item; a missing item answers with the missing flag set.
    if (!m_available)
        answer.error = NoKeyringText;
    else if (m_items.contains(item))
        answer = { true, false, m_items.value(item), {} };
    else
        answer.missing = true;
    answerLater(answer, std::move(done));
}

void FakeSecretStore::write(const QString &item, const QByteArray &secret, Done done)
{
    m_calls << QStringLiteral("write ") + item;
    Answer answer;
    if (m_available) {
        m_items.insert(item, secret);
        answer.ok = true;
    } else {
        answer.error = NoKeyringText;
    }
    answerLater(answer, std::move(done));
}

void FakeSecretStore::remove(const QString &item, Done done)
{
    m_calls << QStringLiteral("remove ") + item;
    Answer answer;
    if (m_available) {
        // Removing an absent item still answers ok.
        m_items.remove(item);
        answer.ok = true;
    } else {
        answer.error = NoKeyringText;
    }
    answerLater(answer, std::move(done));
}

void FakeSecretStore::answerLater(const Answer &answer, Done done)
{
    // Needs a QCoreApplication. The answer is copied into the queued call, so later changes to the
    // store do not alter it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [answer, done = std::move(done)] {
            if (done)
                done(answer);
        },
        Qt::QueuedConnection);
}
