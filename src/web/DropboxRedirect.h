#pragma once

#include <QUrl>

// The Dropbox sign-in's share of the URLs handed to the program: a sign-in
// that the browser finishes comes back as a URL, which the Dropbox client
// recognises by what it sent. This base declines every URL; the client
// overrides handleRedirect().
class DropboxRedirect
{
public:
    virtual ~DropboxRedirect() = default;

    // True when the URL answers a sign-in of ours: it is then taken, and the
    // client reports the outcome itself. False for every other URL.
    virtual bool handleRedirect(const QUrl &url)
    {
        Q_UNUSED(url);
        return false;
    }
};
