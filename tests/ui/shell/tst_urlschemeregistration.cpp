/*
 * Tests UrlSchemeRegistration, which on checkEditorAssignments writes a desktop entry and runs one
 * xdg-mime default call for every scheme type that the user's mimeapps.list does not already give
 * to that entry. Processes go through FakeProcessRunner from AppFakes, which records each start
 * and is answered by the test with exit or finish. commandLines turns each recorded request into
 * one string, so whole command lines can be compared. The finished signal is counted once the
 * answers are given.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "platform/fake/FakeProcessRunner.h"
#include "ui/shell/UrlSchemeRegistration.h"

#include <QSignalSpy>

// The program's URL schemes handed to the desktop: the entry written, and
// xdg-mime asked and told, through the fake process runner.
class UrlSchemeRegistrationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    // Joins program and arguments with spaces, e.g. /usr/bin/xdg-mime with default, x.desktop, a,
    // b gives "/usr/bin/xdg-mime default x.desktop a b".
    static QStringList commandLines(const QList<ProcessRequest> &requests)
    {
        QStringList lines;
        for (const ProcessRequest &request : requests)
            lines << (QStringList { request.program } + request.arguments).join(' ');
        return lines;
    }

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    // The user's mimeapps.list decides: xdg-mime's query would find the entry among the desktop files
    // and answer it, though GLib's launcher, which reads only the list, finds no handler.
    void everySchemeTheListDoesNotGiveUsIsMadeOurs_data()
    {
        // Four types: each scheme in lower and in upper case. ours maps all four to the entry
        // under [Default Applications].
        const QString all = "x-scheme-handler/tallowfen x-scheme-handler/TALLOWFEN "
                            "x-scheme-handler/db-q3fk8wzt1mr7xdp x-scheme-handler/DB-Q3FK8WZT1MR7XDP";
        QByteArray ours = "[Default Applications]\n";
        for (const QString &type : all.split(' '))
            ours += type.toUtf8() + "=tallowfen-url-handler.desktop\n";
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("claimed");
        // No list claims all four, and a list that already names the entry for each claims none.
        QTest::newRow("no list") << QByteArray() << all;
        QTest::newRow("ours already") << ours << QString();
        // Another entry first in the semicolon list wins that type, so only the lowercase type is
        // claimed.
        QTest::newRow("another program's first")
            << QByteArray(ours).replace("tallowfen=tallowfen-url-handler.desktop",
                   "tallowfen=browser.desktop;tallowfen-url-handler.desktop;")
            << QString("x-scheme-handler/tallowfen");
        // Under [Added Associations] the entry counts for nothing, so all four are claimed.
        QTest::newRow("ours only among the added associations")
            << QByteArray(ours).replace("[Default Applications]", "[Added Associations]") << all;
        // Spaces around '=' and a trailing ';' still count; the later group ends [Default
        // Applications], so TALLOWFEN is claimed along with both Dropbox types.
        QTest::newRow("ours, with spaces and a later group")
            << QByteArray(
                   "[Default Applications]\nx-scheme-handler/tallowfen = tallowfen-url-handler.desktop;\n"
                   "[Added Associations]\nx-scheme-handler/TALLOWFEN=tallowfen-url-handler.desktop\n")
            << QString("x-scheme-handler/TALLOWFEN x-scheme-handler/db-q3fk8wzt1mr7xdp "
                       "x-scheme-handler/DB-Q3FK8WZT1MR7XDP");
    }
    void everySchemeTheListDoesNotGiveUsIsMadeOurs()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, claimed);
        // An empty row writes no file at all.
        if (!list.isEmpty()) {
            QFile file(UrlSchemeRegistration::mimeappsListPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(list);
        }
        UrlSchemeRegistration registration;
        QSignalSpy finished(&registration, &UrlSchemeRegistration::finished);
        QVERIFY(registration.checkEditorAssignments());
        QVERIFY(QFile::exists(UrlSchemeRegistration::desktopEntryPath()));
        // All claimed types go to one xdg-mime call, in the order listed.
        const QStringList expected = claimed.isEmpty()
            ? QStringList()
            : QStringList { "/usr/bin/xdg-mime default tallowfen-url-handler.desktop " + claimed };
        QCOMPARE(commandLines(m_fakes->processes->started()), expected);
        // exit returns true while a started process waits for an answer, so the loop answers every
        // one; finished fires only when a command ran.
        while (m_fakes->processes->exit(0)) { }
        QCOMPARE(finished.size(), claimed.isEmpty() ? 0 : 1);
    }

    void aRefusedDefaultIsLogged()
    {
        UrlSchemeRegistration registration;
        QVERIFY(registration.checkEditorAssignments());
        // With no list all four types are claimed; exit code 4 must be logged with the types and
        // the "// schema" ending exactly as shown.
        QTest::ignoreMessage(QtWarningMsg,
            "error 4, x-scheme-handler/tallowfen x-scheme-handler/TALLOWFEN "
            "x-scheme-handler/db-q3fk8wzt1mr7xdp "
            "x-scheme-handler/DB-Q3FK8WZT1MR7XDP// schema");
        QVERIFY(m_fakes->processes->exit(4));
    }

    void withoutXdgMimeOnlyTheEntryIsWritten()
    {
        // With xdg-mime missing, checkEditorAssignments still succeeds and writes the entry but
        // starts nothing.
        m_fakes->processes->setMissing("xdg-mime");
        UrlSchemeRegistration registration;
        QVERIFY(registration.checkEditorAssignments());
        QVERIFY(QFile::exists(UrlSchemeRegistration::desktopEntryPath()));
        QVERIFY(m_fakes->processes->started().isEmpty());
    }

    void aToolThatDoesNotStartIsLogged()
    {
        UrlSchemeRegistration registration;
        QSignalSpy finished(&registration, &UrlSchemeRegistration::finished);
        QVERIFY(registration.checkEditorAssignments());
        ProcessOutcome failed;
        failed.status = ProcessOutcome::Status::FailedToStart;
        failed.error = "No such file";
        QTest::ignoreMessage(QtWarningMsg, "xdg-mime did not start: \"No such file\"");
        // finish hands over the failed-to-start outcome; the quoted error text is logged, one
        // process was started, and finished still fires once.
        while (m_fakes->processes->finish(failed)) { }
        QCOMPARE(m_fakes->processes->started().size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    // The program may quit while xdg-mime still runs: the answer then reaches nothing.
    void anAnswerAfterTheRegistrationIsGoneIsDropped()
    {
        {
            UrlSchemeRegistration registration;
            QVERIFY(registration.checkEditorAssignments());
        }
        // The one started process is still answered after the registration is destroyed, and exit
        // still returns true.
        QVERIFY(m_fakes->processes->exit(4));
        QCOMPARE(m_fakes->processes->started().size(), 1);
    }
};

TALLOWFEN_TEST_MAIN(UrlSchemeRegistrationTest)
#include "tst_urlschemeregistration.moc"
