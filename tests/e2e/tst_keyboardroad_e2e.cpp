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
// The longest road of a tab or pane: the tab bar, the pane list and thirteen hot-key buttons, and room to
// spare for a road that never closes.
constexpr int LongestRoad = 60;
const QString RadioRole = QStringLiteral("radio button|");

// The controls Tab passes from the one with the keyboard until it comes to one it passed already: the
// round it then goes for ever. Empty when the keyboard is held or finds no round.
QStringList roundFromFocus(QString &fault)
{
    QStringList passed { focused() };
    while (passed.size() < LongestRoad) {
        const QString at = moveOn(passed.last());
        if (at.isEmpty()) {
            fault = "the keyboard stayed in " + passed.last() + ": " + passed.join(" -> ");
            return {};
        }
        if (passed.contains(at))
            return passed.mid(passed.indexOf(at));
        passed << at;
    }
    fault = "no round after " + passed.join(" -> ");
    return {};
}

// Whether the road passed the control, named "<role>|<name>".
bool reached(const QStringList &round, const QString &control)
{
    return std::any_of(
        round.cbegin(), round.cend(), [&](const QString &step) { return step.startsWith(control + '|'); });
}

// Radio buttons of one parent are one choice, as they are to Qt: Tab stops at the chosen one and the
// arrows move the choice, so one of them on the road reaches them all.
bool choiceReached(const QStringList &onScreen, const QStringList &round, const QString &radio)
{
    const QString parent = radio.section('|', 2);
    return std::any_of(onScreen.cbegin(), onScreen.cend(), [&](const QString &other) {
        return other.startsWith(RadioRole) && other.section('|', 2) == parent
            && reached(round, other.section('|', 0, 1));
    });
}

// The controls a screen reader finds on the screen that Tab never reaches, or that have no name.
QStringList missedControls(const QStringList &onScreen, const QStringList &round)
{
    QStringList missed;
    for (const QString &found : onScreen) {
        const QString control = found.section('|', 0, 1);
        const bool onTheRoad = reached(round, control)
            || (found.startsWith(RadioRole) && choiceReached(onScreen, round, found));
        if (!onTheRoad || control.section('|', 1).isEmpty())
            missed << control;
    }
    return missed;
}

// Walks Tab round the shown tab or pane and checks that it passes every named control on the screen.
void checkRoundPassesEveryControl()
{
    // A page is built when first shown: the screen is read until two looks find the same controls.
    QStringList onScreen;
    QVERIFY(DesktopTools::waitFor([&] {
        const QStringList before = std::exchange(onScreen, DesktopTools::focusableAccessibles("Tallowfen"));
        return !onScreen.isEmpty() && onScreen == before && !focused().isEmpty();
    }));
    QString fault;
    const QStringList round = roundFromFocus(fault);
    QVERIFY2(!round.isEmpty(), qPrintable(fault));
    const QStringList missed = missedControls(onScreen, round);
    QVERIFY2(missed.isEmpty(),
        qPrintable("missed or unnamed: " + missed.join(", ") + "\nround: " + round.join(" -> ")));
}

} // namespace

// The program's window used from the keyboard alone, as a screen reader's user does: Tab goes from one
// control to the next and round again, never held by a table or an editor.
class KeyboardRoadE2ETest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TallowfenProcess> m_program;

    // One program serves the walks of the tabs and panes, which change nothing.
    bool programRuns()
    {
        if (!m_program) {
            m_program = std::make_unique<TallowfenProcess>();
            if (!m_program->start())
                return false;
        }
        return true;
    }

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
            QVERIFY2(reached(road, control), qPrintable(control + " was not reached: " + walked));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    // Each tab's hot key shows it; Tab alone then goes round every control on the screen.
    void tabPassesEveryControlOfEachTab_data()
    {
        QTest::addColumn<QString>("hotKey");
        QTest::newRow("Shortcuts") << "ctrl+alt+1";
        QTest::newRow("Clips") << "ctrl+alt+2";
        QTest::newRow("Notes") << "ctrl+alt+3";
        QTest::newRow("Scripts") << "ctrl+alt+4";
        QTest::newRow("Reminders") << "ctrl+alt+5";
        QTest::newRow("Preferences") << "ctrl+alt+6";
    }

    void tabPassesEveryControlOfEachTab()
    {
        QFETCH(QString, hotKey);
        QVERIFY2(programRuns(), qPrintable(m_program->error()));
        QVERIFY(DesktopTools::xdotool({ "key", hotKey }).ok());
        checkRoundPassesEveryControl();
    }

    // The Preferences key puts the keyboard in the pane list, where the arrows choose the pane.
    void tabPassesEveryControlOfEachSettingsPane_data()
    {
        QTest::addColumn<int>("row");
        const QStringList panes = { "General", "Hot Keys", "Sound", "Shortcuts", "Clips", "Notes", "Scripts",
            "Reminders", "Advanced", "Backup", "Selection Popup" };
        for (int row = 0; row < panes.size(); ++row)
            QTest::newRow(qPrintable(panes.at(row))) << row;
    }

    void tabPassesEveryControlOfEachSettingsPane()
    {
        QFETCH(int, row);
        QVERIFY2(programRuns(), qPrintable(m_program->error()));
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+6" }).ok());
        QVERIFY(DesktopTools::waitFor([] { return focused().startsWith("list|"); }));
        QVERIFY(DesktopTools::xdotool({ "key", "Home" }).ok());
        for (int down = 0; down < row; ++down)
            QVERIFY(DesktopTools::xdotool({ "key", "Down" }).ok());
        checkRoundPassesEveryControl();
    }

    void cleanupTestCase()
    {
        if (m_program)
            QVERIFY2(m_program->stop(), qPrintable(m_program->error()));
    }
};

TALLOWFEN_E2E_MAIN(KeyboardRoadE2ETest)
#include "tst_keyboardroad_e2e.moc"
