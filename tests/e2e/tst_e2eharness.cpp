/*
 * Tests the end-to-end harness rather than the program. Text typed with xdotool must reach target
 * windows of three toolkits and a terminal, and a target must notice when another window takes
 * activation away. The clipboard written with the tools must read back, and the session must run
 * on its own X display with the xcb platform. The data functions run each test once per toolkit,
 * and once per field kind where the target has two.
 */
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"

// Registering the enums lets QTest carry them in the columns of the data tables.
Q_DECLARE_METATYPE(TargetWindow::Toolkit)
Q_DECLARE_METATYPE(TargetWindow::Field)

// The harness itself: the private desktop, the target windows and the tools.
class E2EHarnessTest : public QObject
{
    Q_OBJECT

private slots:
    void typedTextReachesTheFocusedField_data()
    {
        using T = TargetWindow::Toolkit;
        using F = TargetWindow::Field;
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::addColumn<TargetWindow::Field>("field");
        // Six rows come from this loop, a line field and a text field for each of three toolkits.
        // The terminal adds one more row, with only its text field.
        for (const T toolkit : { T::Qt, T::Gtk, T::Tk }) {
            const QString name = TargetWindow::toolkitName(toolkit);
            QTest::addRow("%s line", qPrintable(name)) << toolkit << F::LineEdit;
            QTest::addRow("%s text", qPrintable(name)) << toolkit << F::TextEdit;
        }
        QTest::newRow("xterm") << T::Terminal << F::TextEdit;
    }

    // Typing, erasing, moving the caret and pasting (with the chord the
    // program uses for that window) all show in the recorded contents.
    void typedTextReachesTheFocusedField()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        QFETCH(TargetWindow::Field, field);
        TargetWindow target(toolkit);
        QVERIFY2(target.start(field), qPrintable(target.error()));
        // The trace is as follows. "Hello thereX" is typed, then BackSpace removes the X and two
        // Lefts put the caret before "re". Pasting "sorrel" there gives "Hello thesorrelre".
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", "Hello thereX" }).ok());
        QVERIFY(DesktopTools::xdotool({ "key", "--delay", "20", "BackSpace", "Left", "Left" }).ok());
        QVERIFY(DesktopTools::writeClipboard("sorrel").ok());
        // The terminal takes ctrl+shift+v as its paste chord, and every other target takes ctrl+v.
        const QString paste = toolkit == TargetWindow::Toolkit::Terminal ? "ctrl+shift+v" : "ctrl+v";
        // The target is focused again just before the paste chord so that the keys go to it.
        QVERIFY(target.focus());
        QVERIFY(DesktopTools::xdotool({ "key", paste }).ok());
        QVERIFY2(target.waitForText(field, "Hello thesorrelre"), qPrintable(target.text(field)));
        // The other field must stay empty, which shows that the keys reached only the field that
        // was started focused.
        const auto other = field == TargetWindow::Field::LineEdit ? TargetWindow::Field::TextEdit
                                                                  : TargetWindow::Field::LineEdit;
        QCOMPARE(target.text(other), QString());
    }

    void targetTellsWhetherItIsActive_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        // One row per target, the terminal included.
        for (const auto toolkit : { TargetWindow::Toolkit::Qt, TargetWindow::Toolkit::Gtk,
                 TargetWindow::Toolkit::Tk, TargetWindow::Toolkit::Terminal })
            QTest::newRow(qPrintable(TargetWindow::toolkitName(toolkit))) << toolkit;
    }

    // A test waits for the target to be active before typing; a window of
    // another toolkit in front must show as taking that away.
    void targetTellsWhetherItIsActive()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        TargetWindow target(toolkit);
        QVERIFY2(target.start(TargetWindow::Field::TextEdit), qPrintable(target.error()));
        // The second window is always of a different toolkit from the target: Tk when the target
        // is Qt, and Qt otherwise.
        TargetWindow other(
            toolkit == TargetWindow::Toolkit::Qt ? TargetWindow::Toolkit::Tk : TargetWindow::Toolkit::Qt);
        QVERIFY2(other.start(), qPrintable(other.error()));
        QVERIFY(DesktopTools::waitFor([&] { return !target.isActive(); }));
        // The target must be able to take activation back once the other window is in front.
        QVERIFY(target.focus());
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
        // A DISPLAY that starts with ':' names a local display by number, with no host in front.
        QVERIFY(qEnvironmentVariable("DISPLAY").startsWith(':'));
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QString("xcb"));
        QVERIFY(QGuiApplication::platformName() == "xcb");
    }
};

TALLOWFEN_E2E_MAIN(E2EHarnessTest)
#include "tst_e2eharness.moc"
