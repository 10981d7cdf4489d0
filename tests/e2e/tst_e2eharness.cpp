#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"

// The harness itself: the private desktop, the target window and the tools.
class E2EHarnessTest : public QObject
{
    Q_OBJECT

private slots:
    void typedTextReachesTheFocusedField_data()
    {
        QTest::addColumn<TargetWindow::Field>("field");
        QTest::newRow("line edit") << TargetWindow::Field::LineEdit;
        QTest::newRow("text edit") << TargetWindow::Field::TextEdit;
    }

    void typedTextReachesTheFocusedField()
    {
        QFETCH(TargetWindow::Field, field);
        TargetWindow target;
        QVERIFY2(target.start(field), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", "Hello there" }).ok());
        if (field == TargetWindow::Field::LineEdit) {
            QVERIFY2(target.waitForLineText("Hello there"), qPrintable(target.lineText()));
            QCOMPARE(target.editText(), QString());
        } else {
            QVERIFY2(target.waitForEditText("Hello there"), qPrintable(target.editText()));
            QCOMPARE(target.lineText(), QString());
        }
    }

    void clipboardWrittenByXclipReadsBack()
    {
        QVERIFY(DesktopTools::writeClipboard("sorrel").ok());
        const auto read = DesktopTools::readClipboard();
        QVERIFY(read.ok());
        QCOMPARE(read.output, QByteArray("sorrel"));
    }

    void displayIsPrivate()
    {
        QVERIFY(qEnvironmentVariable("DISPLAY").startsWith(':'));
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QString("xcb"));
        QVERIFY(QGuiApplication::platformName() == "xcb");
    }
};

TALLOWFEN_E2E_MAIN(E2EHarnessTest)
#include "tst_e2eharness.moc"
