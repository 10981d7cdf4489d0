#pragma once

#include <QProcess>
#include <QString>

// The parts of a desktop the cloud sign-ins use: GNOME Keyring on the test's
// own session bus, and a browser whose user approves at once (a script that
// loads the page and follows its redirects), found both by $BROWSER and as the
// desktop's http handler.
namespace CloudDesktop {

// Starts the keyring daemon, unlocked, and waits until it serves on the bus; false when it does not.
bool startKeyring(QProcess &daemon);
bool installFakeBrowser();
// Whether the keyring holds the item, asked as the program asks it.
bool keyringHolds(const QString &item);

} // namespace CloudDesktop
