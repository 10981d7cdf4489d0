/*
 * Prepares the desktop services the cloud sign-in tests rely on. A GNOME Keyring daemon is started
 * unlocked and awaited on the session bus. A Python script stands in for the browser, registered
 * both through $BROWSER and as the XDG default http handler. keyringHolds() reads an item through
 * the program's own KeychainSecretStore and waits for its asynchronous answer.
 */
#include "CloudDesktop.h"

#include "DesktopTools.h"
#include "platform/linux/KeychainSecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>

bool CloudDesktop::startKeyring(QProcess &daemon)
{
    // --foreground keeps the daemon as this QProcess's child, so the caller can stop it. With
    // --unlock, it reads the unlock password from standard input.
    daemon.start("gnome-keyring-daemon", { "--foreground", "--unlock", "--components=secrets" });
    if (!daemon.waitForStarted())
        return false;
    daemon.write("tallowfen-test");
    // Closing stdin marks the end of the password so the daemon can go on.
    daemon.closeWriteChannel();
    // The daemon counts as ready only once the secrets service name is registered on the session
    // bus; this waits up to the default ten seconds.
    return DesktopTools::waitFor([] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.secrets");
    });
}

bool CloudDesktop::installFakeBrowser()
{
    const QString script = QDir::home().filePath("fake-browser");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/usr/bin/python3\n"
               "# Loads the page and follows its redirects, as a browser whose user approves at once.\n"
               "import sys, urllib.request\n"
               "opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))\n"
               "opener.open(sys.argv[1], timeout=30).read()\n");
    file.close();
    // The script must be executable, because both $BROWSER and the desktop entry's Exec line run
    // it directly.
    if (!file.setPermissions(file.permissions() | QFile::ExeOwner))
        return false;
    qputenv("BROWSER", script.toUtf8());
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    QFile entry(applications + "/fake-browser.desktop");
    QFile mimeapps(qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list");
    // WriteOnly truncates, so any earlier mimeapps.list in the test's config folder is replaced by
    // the single http default below.
    if (!QDir().mkpath(applications) || !entry.open(QIODevice::WriteOnly)
        || !mimeapps.open(QIODevice::WriteOnly))
        return false;
    // %u hands the URL over as one argument, which the script reads as sys.argv[1].
    entry.write("[Desktop Entry]\nType=Application\nName=Fake browser\nExec=" + script.toUtf8()
        + " %u\nMimeType=x-scheme-handler/http;\n");
    mimeapps.write("[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\n");
    return true;
}

bool CloudDesktop::keyringHolds(const QString &item)
{
    KeychainSecretStore keyring;
    // Stays empty until the store's callback runs. If no answer comes within the wait, the result
    // is false.
    std::optional<bool> held;
    keyring.read(item, [&](const SecretStore::Answer &answer) { held = answer.ok; });
    return DesktopTools::waitFor([&] { return held.has_value(); }) && *held;
}
