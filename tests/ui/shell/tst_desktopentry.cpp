#include "AppFakes.h"
#include "TestMain.h"
#include "platform/fake/FakeProcessRunner.h"
#include "ui/shell/UrlSchemeRegistration.h"

#include <QImage>
#include <QSettings>

// The desktop entry through which the desktop starts the program for a link of its schemes, and shows it
// with its action in application menus.
class DesktopEntryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    static QByteArray entryOnDisk()
    {
        QFile entry(UrlSchemeRegistration::desktopEntryPath());
        return entry.open(QIODevice::ReadOnly) ? entry.readAll() : QByteArray();
    }

    static void writeEntry(const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(UrlSchemeRegistration::desktopEntryPath()).path());
        QFile entry(UrlSchemeRegistration::desktopEntryPath());
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(text);
    }

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void theEntryShowsInMenusWithItsAction()
    {
        const QString text = UrlSchemeRegistration::desktopEntryText("/opt/tallowfen/tallowfen");
        QVERIFY(!text.contains("NoDisplay"));
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=/opt/tallowfen/tallowfen %u\n"));
        QVERIFY(text.contains("\nIcon=tallowfen\n"));
        QVERIFY(text.contains("\nActions=AddSelection;\n"));
        QVERIFY(text.contains("\n[Desktop Action AddSelection]\nName=Add Selection to Shortcuts\n"
                              "Exec=/opt/tallowfen/tallowfen --add-selection\n"));
        // Desktop tools compare scheme types exactly: a link in capitals finds the entry too.
        QVERIFY(text.contains("\nMimeType=x-scheme-handler/tallowfen;x-scheme-handler/TALLOWFEN;"
                              "x-scheme-handler/db-q3fk8wzt1mr7xdp;x-scheme-handler/DB-Q3FK8WZT1MR7XDP;\n"));
    }

    // The generic xdg-open runs the first word of Exec as it stands: it is quoted only where the entry's
    // rules ask for it, and then a reader of those rules gets the path back.
    void theProgramIsQuotedOnlyWhereItMustBe_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/tallowfen"
                               << "/usr/bin/tallowfen";
        QTest::newRow("a percent sign") << "/opt/100%/tallowfen"
                                        << "/opt/100%%/tallowfen";
        QTest::newRow("a space") << "/home/ann/my apps/tallowfen"
                                 << "\"/home/ann/my apps/tallowfen\"";
        QTest::newRow("a quote, a dollar and a backslash") << "/opt/a\"b$c\\d e/tallowfen"
                                                           << "\"/opt/a\\\\\"b\\\\$c\\\\\\\\d e/tallowfen\"";
    }
    void theProgramIsQuotedOnlyWhereItMustBe()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(UrlSchemeRegistration::execArgument(program), exec);
    }

    void anOlderEntryIsRewrittenAndTheIconWritten()
    {
        writeEntry("[Desktop Entry]\nType=Application\nName=Tallowfen\nExec=\"/old\" %u\nNoDisplay=true\n");
        UrlSchemeRegistration registration;
        m_fakes->processes->setMissing("xdg-mime");
        QVERIFY(registration.checkEditorAssignments());
        QCOMPARE(entryOnDisk(),
            UrlSchemeRegistration::desktopEntryText(QCoreApplication::applicationFilePath()).toUtf8());
        QCOMPARE(QImage(UrlSchemeRegistration::iconPath()).size(), QSize(64, 64));
        QCOMPARE(QSettings(UrlSchemeRegistration::desktopEntryPath(), QSettings::IniFormat)
                     .value("Desktop Entry/Icon")
                     .toString(),
            QFileInfo(UrlSchemeRegistration::iconPath()).baseName());
    }
};

TALLOWFEN_TEST_MAIN(DesktopEntryTest)
#include "tst_desktopentry.moc"
