/*
 * Makes a fresh PKCE verifier, its S256 challenge and a random state, all from the system random
 * generator and all as unpadded base64url text.
 */
#include "Pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

QString randomText(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    // Unpadded base64url of n bytes has ceil(4n/3) characters, so 48 bytes give 64 and 24 bytes
    // give 32, all letters, digits, "-" or "_".
    return QString::fromLatin1(
        random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

Pkce Pkce::make()
{
    // 48 random bytes give a 64-character verifier, within the 43 to 128 the method allows.
    Pkce pkce;
    pkce.verifier = randomText(48);
    pkce.challenge = challengeOf(pkce.verifier);
    pkce.state = randomText(24);
    return pkce;
}

QString Pkce::challengeOf(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
