#include "CloudDesktop.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "KeyboardRoad.h"
#include "StandInDrive.h"
#include "StandInDropbox.h"
#include "TallowfenProcess.h"
#include "web/DropboxClient.h"
#include "web/GoogleOAuthClient.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

// The real program backs up to Google Drive and Dropbox stand-ins, signed in
// through a browser and by the keyboard alone. The browser is a script that
// loads the sign-in page and follows its redirect back to the program; the
// keyring is GNOME Keyring on the test's own session bus. Restarted, the
// program backs up again without a browser.
using namespace KeyboardRoad;

class CloudBackupE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;
    QProcess m_keyringDaemon;
    std::unique_ptr<StandInDrive> m_drive;
    std::unique_ptr<StandInDropbox> m_dropbox;

    int drivePuts() const { return int(m_drive->server().requestsTo("/upload/session/").size()); }
    int dropboxUploads() const { return int(m_dropbox->server().requestsTo("/2/files/upload").size()); }

private slots:
    void initTestCase()
    {
        QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/tallowfen");
        QVERIFY(CloudDesktop::startKeyring(m_keyringDaemon));
        QVERIFY(CloudDesktop::installFakeBrowser());
        m_drive = std::make_unique<StandInDrive>();
        m_drive->writeServicesIni();
        m_dropbox = std::make_unique<StandInDropbox>();
        m_dropbox->writeServicesIni();
    }

    void cleanupTestCase()
    {
        m_tallowfen.stop();
        DesktopTools::stopProcess(m_keyringDaemon);
    }

    void signsInByTheKeyboardAndBacksUp()
    {
        QVERIFY2(m_tallowfen.start("tallowfen.ui.info=true\n"), qPrintable(m_tallowfen.error()));
        QVERIFY2(showBackupPane(), qPrintable(focusedWindowName()));
        const QStringList windows = visibleWindows();
        const QString mainWindow = focusedWindow();
        // Manual, then Google Drive; Space on the control a mnemonic focused clicks it at once.
        QVERIFY(keys({ "alt+m", "space", "alt+v", "space" }));
        QVERIFY2(pressUntil({ "alt+n" }, [&] { return m_drive->oauth().codesExchanged() == 1; }),
            qPrintable(m_tallowfen.log()));
        QVERIFY2(CloudDesktop::keyringHolds(GoogleOAuthClient::KeyringItem), qPrintable(m_tallowfen.log()));
        QVERIFY2(pressUntil({ "alt+b" }, [&] { return m_drive->files().size() == 4; }),
            qPrintable(m_tallowfen.log()));
        QCOMPARE(dismissAlert(windows, mainWindow), QString());

        QVERIFY(keys({ "alt+p", "space" }));
        QVERIFY2(pressUntil({ "alt+n" }, [&] { return m_dropbox->oauth().codesExchanged() == 1; }),
            qPrintable(m_tallowfen.log()));
        QVERIFY(DesktopTools::waitFor(
            [&] { return m_tallowfen.log().contains("Success! User is logged into Dropbox."); }));
        QVERIFY(CloudDesktop::keyringHolds(DropboxClient::KeyringItem));
        QVERIFY2(
            pressUntil({ "alt+b" }, [&] { return dropboxUploads() == 3; }), qPrintable(m_tallowfen.log()));
        QCOMPARE(dismissAlert(windows, mainWindow), QString());
        QCOMPARE(m_dropbox->files().size(), 3);

        // The tokens are in the keyring only: in no file of the program and not in its log.
        QStringList tokens = m_drive->oauth().tokensGiven() + m_dropbox->oauth().tokensGiven();
        for (const QString &token : tokens) {
            QVERIFY2(!m_tallowfen.log().contains(token), qPrintable(token));
            QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path.contains("/keyrings/"))
                    continue;
                QFile file(path);
                QVERIFY(!file.open(QIODevice::ReadOnly) || !file.readAll().contains(token.toUtf8()));
            }
        }
        QVERIFY(m_tallowfen.stop());
    }

    void restartedItBacksUpAgainWithoutABrowser()
    {
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        QVERIFY2(showBackupPane(), qPrintable(focusedWindowName()));
        const QStringList windows = visibleWindows();
        const QString mainWindow = focusedWindow();
        // Dropbox was the last target chosen.
        const int uploads = dropboxUploads();
        QVERIFY2(pressUntil({ "alt+b" }, [&] { return dropboxUploads() == uploads + 3; }),
            qPrintable(m_tallowfen.log()));
        QCOMPARE(dismissAlert(windows, mainWindow), QString());

        const int puts = drivePuts();
        QVERIFY(keys({ "alt+v", "space" }));
        QVERIFY2(
            pressUntil({ "alt+b" }, [&] { return drivePuts() == puts + 3; }), qPrintable(m_tallowfen.log()));
        QCOMPARE(dismissAlert(windows, mainWindow), QString());
        QCOMPARE(m_drive->files().size(), 4);
        QCOMPARE(m_drive->oauth().codesExchanged(), 1);
        QCOMPARE(m_dropbox->oauth().codesExchanged(), 1);
        QVERIFY(m_tallowfen.stop());
    }
};

TALLOWFEN_E2E_MAIN(CloudBackupE2ETest)
#include "tst_cloudbackup_e2e.moc"
