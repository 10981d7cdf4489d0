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

    void eachSchemeIsMadeOursUnlessItIsAlready_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("handler"); // what the query answers for both schemes
        QTest::addColumn<bool>("madeDefault");
        QTest::newRow("ours already") << 0 << QByteArray("tallowfen-url-handler.desktop\n") << false;
        QTest::newRow("another program's") << 0 << QByteArray("browser.desktop\n") << true;
        QTest::newRow("no handler") << 0 << QByteArray() << true;
        QTest::newRow("the query fails") << 4 << QByteArray() << true;
    }

    void eachSchemeIsMadeOursUnlessItIsAlready()
    {
        QFETCH(int, exitCode);
        QFETCH(QByteArray, handler);
        QFETCH(bool, madeDefault);
        UrlSchemeRegistration registration;
        QSignalSpy finished(&registration, &UrlSchemeRegistration::finished);
        QVERIFY(registration.checkEditorAssignments());
        QVERIFY(QFile::exists(UrlSchemeRegistration::desktopEntryPath()));
        QCOMPARE(commandLines(m_fakes->processes->started()),
            (QStringList { "/usr/bin/xdg-mime query default x-scheme-handler/tallowfen",
                "/usr/bin/xdg-mime query default x-scheme-handler/db-q3fk8wzt1mr7xdp" }));

        for (const QString &scheme : UrlSchemeRegistration::schemes()) {
            if (exitCode != 0)
                QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("error 4, %1// schema").arg(scheme)));
            QVERIFY(m_fakes->processes->exit(exitCode, handler));
        }
        const QStringList defaults {
            "/usr/bin/xdg-mime default tallowfen-url-handler.desktop x-scheme-handler/tallowfen",
            "/usr/bin/xdg-mime default tallowfen-url-handler.desktop x-scheme-handler/db-q3fk8wzt1mr7xdp"
        };
        QCOMPARE(commandLines(m_fakes->processes->started().mid(2)), madeDefault ? defaults : QStringList());
        QCOMPARE(finished.size(), madeDefault ? 0 : 1);
        while (m_fakes->processes->exit(0)) { }
        QCOMPARE(finished.size(), 1);
    }

    void withoutXdgMimeOnlyTheEntryIsWritten()
    {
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
        QTest::ignoreMessage(QtWarningMsg, "xdg-mime did not start: \"No such file\"");
        while (m_fakes->processes->finish(failed)) { }
        QCOMPARE(m_fakes->processes->started().size(), 2);
        QCOMPARE(finished.size(), 1);
    }

    // The program may quit while xdg-mime still runs: the answer then reaches nothing.
    void anAnswerAfterTheRegistrationIsGoneIsDropped()
    {
        {
            UrlSchemeRegistration registration;
            QVERIFY(registration.checkEditorAssignments());
        }
        QVERIFY(m_fakes->processes->exit(0, "browser.desktop"));
        QCOMPARE(m_fakes->processes->started().size(), 2);
    }
};

TALLOWFEN_TEST_MAIN(UrlSchemeRegistrationTest)
#include "tst_urlschemeregistration.moc"
