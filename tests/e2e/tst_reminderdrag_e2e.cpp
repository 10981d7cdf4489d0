#include "DesktopTools.h"
#include "E2EMain.h"
#include "ReminderFolder.h"
#include "TallowfenProcess.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/linux/PlistKeyValueStore.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"

namespace {

// Moves between the two points in steps, as a hand does, so the list under the pointer follows it.
constexpr int DragSteps = 12;

// Where a row of the program's Reminders tab shows, found as a screen reader finds it.
std::optional<QRect> row(const QString &name)
{
    return DesktopTools::accessibleExtents(QStringLiteral("Tallowfen"), QStringLiteral("list item"), name);
}

bool mouseTo(const QPoint &point)
{
    return DesktopTools::xdotool(
        { "mousemove", "--sync", QString::number(point.x()), QString::number(point.y()) })
        .ok();
}

bool click(const QPoint &point)
{
    return mouseTo(point) && DesktopTools::xdotool({ "click", "1" }).ok();
}

// Presses the left button at one point, moves with it held and lets it go at the other.
bool drag(const QPoint &from, const QPoint &to)
{
    if (!mouseTo(from) || !DesktopTools::xdotool({ "mousedown", "1" }).ok())
        return false;
    for (int step = 1; step <= DragSteps; ++step) {
        if (!mouseTo(from + (to - from) * step / DragSteps))
            return false;
    }
    return DesktopTools::xdotool({ "mouseup", "1" }).ok();
}

} // namespace

// A reminder dragged with the mouse in the running program's Reminders tab onto another list moves
// there: its file goes into that list's folder, where other programs sharing the folder find it, and
// the tab shows it in that list only.
class ReminderDragE2ETest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        E2ESession::exportAccessibility();
        // Qt programs export their interfaces only where the desktop asks, as it does for a screen reader.
        QVERIFY(E2ESession::enableAccessibilityBus());
        PlistKeyValueStore store;
        QVERIFY(store.setValue(IOSMenuSettingsHolder::IsReminderActiveKey, false) && store.synchronize());
        // Past its first run, the program opens no window of its own that would take the keys.
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
    }

    void aDraggedReminderMovesToTheOtherListsFolder()
    {
        QVERIFY(ReminderFolder::writeReminder("Home", "moving", "SUMMARY:Move me\r\n"));
        QVERIFY(ReminderFolder::writeReminder("Home", "kept", "SUMMARY:Kept at home\r\n"));
        QVERIFY(ReminderFolder::writeReminder("Work", "staying", "SUMMARY:Stay here\r\n"));
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+5" }).ok());
        QVERIFY2(DesktopTools::waitFor([] { return row("Home") && row("Work"); }), qPrintable(program.log()));
        QVERIFY(click(row("Home")->center()));
        QVERIFY2(DesktopTools::waitFor([] { return row("Move me").has_value(); }), qPrintable(program.log()));

        QVERIFY(drag(row("Move me")->center(), row("Work")->center()));
        QVERIFY2(DesktopTools::waitFor([] {
            const QMap<QString, QString> files = ReminderFolder::files();
            return files.contains("Work/moving.ics") && !files.contains("Home/moving.ics");
        }),
            qPrintable(ReminderFolder::files().keys().join(", ") + "\n" + program.log()));
        QVERIFY(ReminderFolder::files().value("Work/moving.ics").contains("SUMMARY:Move me"));
        // The tab turns to the list it was dropped on, which shows it beside its own; the list it came
        // from shows it no more.
        QVERIFY2(DesktopTools::waitFor([] { return row("Move me") && row("Stay here"); }),
            qPrintable(program.log()));
        QVERIFY(click(row("Home")->center()));
        QVERIFY2(DesktopTools::waitFor([] { return row("Kept at home") && !row("Move me"); }),
            qPrintable(program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(ReminderDragE2ETest)
#include "tst_reminderdrag_e2e.moc"
