#pragma once

#include <QString>

// The proof key of one browser sign-in (RFC 7636, method S256), with the
// state that ties the browser's answer to it: the verifier stays here, only
// its hash travels through the browser.
struct Pkce
{
    QString verifier;
    // base64url(SHA-256(verifier)), without padding.
    QString challenge;
    QString state;

    static Pkce make();
    static QString challengeOf(const QString &verifier);
};
