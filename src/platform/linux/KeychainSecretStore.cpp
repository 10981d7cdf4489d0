/*
 * Reads, writes and removes keyring secrets through QtKeychain jobs under one service name. Each
 * public call builds a job and hands it to run(). run() keys the job by item and starts it. When
 * the job finishes, run() turns its error into an Answer for the caller's callback and logs
 * failures other than a missing entry.
 */
#include "KeychainSecretStore.h"

#include "foundation/Logging.h"

#include <qt6keychain/keychain.h>

namespace {

SecretStore::Answer answerOf(QKeychain::Job *job)
{
    SecretStore::Answer answer;
    switch (job->error()) {
    case QKeychain::NoError:
        answer.ok = true;
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
            answer.secret = read->binaryData();
        break;
    case QKeychain::EntryNotFound:
        // Nothing to remove is what a removal wants.
        answer.ok = qobject_cast<QKeychain::DeletePasswordJob *>(job) != nullptr;
        // For a read or a write, a missing entry comes back as missing rather than as an error.
        answer.missing = !answer.ok;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        answer.error = SecretStore::NoKeyringText;
        break;
    default:
        // The Secret Service is there but refused or failed: the user is told why.
        answer.error
            = SecretStore::NoKeyringText + QStringLiteral(" (") + job->errorString() + QLatin1Char(')');
        break;
    }
    return answer;
}

} // namespace

void KeychainSecretStore::read(const QString &item, Done done)
{
    run(new QKeychain::ReadPasswordJob(ServiceName), item, std::move(done));
}

void KeychainSecretStore::write(const QString &item, const QByteArray &secret, Done done)
{
    auto *job = new QKeychain::WritePasswordJob(ServiceName);
    job->setBinaryData(secret);
    run(job, item, std::move(done));
}

void KeychainSecretStore::remove(const QString &item, Done done)
{
    run(new QKeychain::DeletePasswordJob(ServiceName), item, std::move(done));
}

void KeychainSecretStore::run(QKeychain::Job *job, const QString &item, Done done)
{
    job->setKey(item);
    // The job deletes itself after finished, so nothing here keeps a pointer to it.
    job->setAutoDelete(true);
    // Without a keyring the job fails rather than putting the secret in a file.
    job->setInsecureFallback(false);
    QObject::connect(
        job, &QKeychain::Job::finished, job, [item, done = std::move(done)](QKeychain::Job *job) {
            const Answer answer = answerOf(job);
            // A missing entry is an expected answer, so it stays out of the log.
            if (!answer.ok && !answer.missing)
                qCWarning(lcPlatform, "Keyring item %s: %s", qUtf8Printable(item),
                    qUtf8Printable(job->errorString()));
            if (done)
                done(answer);
        });
    job->start();
}

template<> std::unique_ptr<SecretStore> Platform::createDefault<SecretStore>()
{
    return std::make_unique<KeychainSecretStore>();
}
