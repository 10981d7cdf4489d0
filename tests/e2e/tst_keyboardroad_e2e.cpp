#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"

namespace {

// What a screen reader announces of the program's focused control: "<role>|<name>|<description>".
QString focused()
{
    return DesktopTools::focusedAccessible(QStringLiteral("Tallowfen"));
}

// An editor that types Tab into its text says how its keyboard moves on.
bool keepsTab(const QString &control)
{
    return control.section(QLatin1Char('|'), 2).contains(QLatin1String("Ctrl+Tab"));
}

// Presses the key that moves on from the control and waits until another control has the keyboard;
// empty when none does.
QString moveOn(const QString &from)
{
    QString now;
    if (!DesktopTools::xdotool({ "key", keepsTab(from) ? "ctrl+Tab" : "Tab" }).ok())
        return now;
    DesktopTools::waitFor([&] {
        now = focused();
        return !now.isEmpty() && now != from;
    });
    return now == from ? QString() : now;
}

constexpr int MaxRoad = 30;
const QString SearchField = QStringLiteral("text|Search Clips|");

} // namespace

// The program's window used from the keyboard alone, as a screen reader's user does: Tab goes from one
// control to the next and round again, never held by a table or an editor.
class KeyboardRoadE2ETest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        E2ESession::exportAccessibility();
        // Qt programs export their interfaces only where the desktop asks, as it does for a screen reader.
        QVERIFY(E2ESession::enableAccessibilityBus());
        // Past its first run, the program opens no window of its own that would take the keys.
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
    }

    void tabGoesRoundTheClipsTab()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        for (const QString text : { "older", "newer" }) {
            QVERIFY(DesktopTools::writeClipboard(text.toUtf8()).ok());
            QVERIFY2(DesktopTools::waitFor([&] { return ClipHistory::textsOnDisk().value(0) == text; }),
                qPrintable(program.log()));
        }
        // The Clips tab's key shows the tab; the road starts at its search field.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+2" }).ok());
        QVERIFY2(DesktopTools::waitFor([] { return !focused().isEmpty(); }),
            qPrintable(focused() + '\n' + program.log()));
        QString at = focused();
        for (int step = 0; step < MaxRoad && !at.startsWith(SearchField); ++step)
            at = moveOn(at);
        QVERIFY2(at.startsWith(SearchField), qPrintable(at));

        QStringList road { at };
        while (road.size() < MaxRoad) {
            at = moveOn(road.last());
            QVERIFY2(!at.isEmpty(),
                qPrintable("the keyboard stayed in " + road.last() + ": " + road.join(" -> ")));
            if (at == road.first())
                break;
            road << at;
        }
        const QString walked = road.join(" -> ");
        QVERIFY2(at == road.first(), qPrintable("no way back to the search field: " + walked));
        for (const QString control : { "text|Search Clips", "table|Clips", "text|Clip Text",
                 "text|Clip Types", "push button|Actions", "push button|Run Script" })
            QVERIFY2(std::any_of(road.cbegin(), road.cend(),
                         [&](const QString &step) { return step.startsWith(control + '|'); }),
                qPrintable(control + " was not reached: " + walked));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(KeyboardRoadE2ETest)
#include "tst_keyboardroad_e2e.moc"
