#include "DesktopTools.h"
#include "E2EMain.h"
#include "PopupRow.h"
#include "PrimaryOwner.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/linux/PlistKeyValueStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>

using Toolkit = TargetWindow::Toolkit;

namespace {
constexpr int ShowWithinMs = 1000;
// Longer than the program takes to decide after a release.
constexpr int QuietMs = 700;
const QString Line = QStringLiteral("one two three");

bool switchPopup(bool on)
{
    PlistKeyValueStore store;
    return store.setValue(IOSMenuSettingsHolder::IsActiveKey, !on) && store.synchronize();
}

bool popupStaysAway(int ms)
{
    return !PopupRow::waitShown(ms);
}

// A value of the pointer's place as xdotool tells it: "X", "Y" or "WINDOW", the top-level window under it.
QByteArray pointerValue(const QByteArray &name)
{
    const auto shell = DesktopTools::xdotool({ "getmouselocation", "--shell" });
    for (const QByteArray &line : shell.output.split('\n')) {
        if (line.startsWith(name + '='))
            return line.mid(name.size() + 1);
    }
    return {};
}

QPoint pointerPosition()
{
    return { pointerValue("X").toInt(), pointerValue("Y").toInt() };
}
} // namespace

// The real program with the popup switched on, and target windows of Qt and GTK that it reads through
// the accessibility bus, driven with the mouse and keys as a user would.
class SelectionPopupE2ETest : public QObject
{
    Q_OBJECT

private:
    TallowfenProcess m_tallowfen;
    std::unique_ptr<TargetWindow> m_target;

    // Puts the pointer over the one-line field, in its coordinates.
    bool pointAtLine(int x)
    {
        return DesktopTools::xdotool(
            { "mousemove", "--window", m_target->windowId(), QString::number(x), "15" })
            .ok();
    }

    bool startTarget(Toolkit toolkit)
    {
        m_target = std::make_unique<TargetWindow>(toolkit);
        if (!m_target->start())
            return false;
        // On its first start the program shows its main window, which may lie over the target; and the
        // row must have room above the field.
        DesktopTools::xdotool({ "windowmove", "--sync", m_target->windowId(), "200", "300" });
        DesktopTools::xdotool({ "windowraise", m_target->windowId() });
        return DesktopTools::xdotool({ "type", Line }).ok() && m_target->waitForLineText(Line);
    }

    // Starts a program that holds PRIMARY and counts its readers, and drags across its text, then
    // double-clicks a word in it, as a user selects text.
    static bool selectInPrimaryOwner(PrimaryOwner &owner)
    {
        if (!owner.start())
            return false;
        const QString window = owner.windowId();
        DesktopTools::xdotool({ "windowmove", "--sync", window, "200", "300" });
        DesktopTools::xdotool({ "windowraise", window });
        return DesktopTools::xdotool(
                   { "mousemove", "--window", window, "20", "20", "mousedown", "1", "mousemove", "--window",
                       window, "80", "20", "mousemove", "--window", window, "140", "20", "mouseup", "1" })
                   .ok()
            && DesktopTools::xdotool({ "mousemove", "--window", window, "60", "40", "click", "--repeat", "2",
                                         "--delay", "80", "1" })
                   .ok();
    }

    bool dragAcrossLine()
    {
        return pointAtLine(20) && DesktopTools::xdotool({ "mousedown", "1" }).ok() && pointAtLine(40)
            && pointAtLine(90) && DesktopTools::xdotool({ "mouseup", "1" }).ok();
    }

private slots:
    void initTestCase()
    {
        E2ESession::exportAccessibility();
        QVERIFY(switchPopup(true));
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        // A Qt program exports its interface only when the bus asks for it at its start.
        QVERIFY(DesktopTools::waitFor(E2ESession::accessibilityBusEnabled));
    }

    void cleanup() { m_target.reset(); }

    void cleanupTestCase() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log())); }

    // Qt and GTK tell the selection through the accessibility bus; Tk, and Qt without its bus, through
    // the PRIMARY selection.
    void dragShowsTheRowAboveThePointer_data()
    {
        QTest::addColumn<Toolkit>("toolkit");
        QTest::addColumn<bool>("accessibilityBus");
        QTest::newRow("Qt") << Toolkit::Qt << true;
        QTest::newRow("GTK") << Toolkit::Gtk << true;
        QTest::newRow("Tk") << Toolkit::Tk << true;
        QTest::newRow("Qt without accessibility") << Toolkit::Qt << false;
    }

    void dragShowsTheRowAboveThePointer()
    {
        QFETCH(Toolkit, toolkit);
        QFETCH(bool, accessibilityBus);
        const QByteArray sessionBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        if (!accessibilityBus)
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        const bool started = startTarget(toolkit);
        qputenv("DBUS_SESSION_BUS_ADDRESS", sessionBus);
        QVERIFY2(started, qPrintable(m_target->error()));
        QVERIFY(dragAcrossLine());
        QElapsedTimer shown;
        shown.start();
        QVERIFY(PopupRow::waitShown(ShowWithinMs));
        QVERIFY(shown.elapsed() < ShowWithinMs);
        const QRect row = PopupRow::geometryOf(PopupRow::window());
        const QPoint pointer = pointerPosition();
        QVERIFY2(row.bottom() < pointer.y(),
            qPrintable(QStringLiteral("row %1,%2 %3x%4, pointer %5,%6")
                           .arg(row.x())
                           .arg(row.y())
                           .arg(row.width())
                           .arg(row.height())
                           .arg(pointer.x())
                           .arg(pointer.y())));
        QVERIFY(qAbs(row.center().x() - pointer.x()) <= 1 || row.left() == 0);
        QVERIFY(m_target->isActive()); // the target keeps the keyboard

        // Typing goes on in the target and closes the row.
        QVERIFY(DesktopTools::xdotool({ "key", "End" }).ok());
        QVERIFY(DesktopTools::xdotool({ "type", "!" }).ok());
        QVERIFY(m_target->waitForLineText(Line + "!"));
        QVERIFY(PopupRow::waitGone(ShowWithinMs));
    }

    // The row is one rectangle to the pointer: where the buttons' corners are cut round, a click went to
    // the window beneath (it closed a tab of an editor once).
    void theRowTakesTheClicksAtItsButtonsCorners()
    {
        QVERIFY2(startTarget(Toolkit::Qt), qPrintable(m_target->error()));
        QVERIFY(dragAcrossLine());
        QVERIFY(PopupRow::waitShown(ShowWithinMs));
        const QString row = PopupRow::window();
        const QRect geometry = PopupRow::geometryOf(row);
        for (const QPoint corner : { geometry.topLeft(), geometry.bottomRight() }) {
            QVERIFY(DesktopTools::xdotool(
                { "mousemove", QString::number(corner.x()), QString::number(corner.y()) })
                        .ok());
            QCOMPARE(QString::fromLatin1(pointerValue("WINDOW")), row);
        }
        // A click there is the row's, which has no button there: it stays.
        QVERIFY(DesktopTools::xdotool({ "click", "1" }).ok());
        QVERIFY(!PopupRow::waitGone(QuietMs));
    }

    // Stock xterm, where no cursor theme is found, draws its pointer from the server's cursor font, whose
    // shapes have no name: no row came. It comes at each selection, the same text selected again too.
    void aTerminalWithAnUnnamedPointerShowsTheRowAtEachSelection()
    {
        const QByteArray cursorPath = qgetenv("XCURSOR_PATH");
        qputenv("XCURSOR_PATH", "/nonexistent");
        m_target = std::make_unique<TargetWindow>(Toolkit::Terminal);
        const bool started = m_target->start(TargetWindow::Field::TextEdit);
        if (cursorPath.isNull())
            qunsetenv("XCURSOR_PATH");
        else
            qputenv("XCURSOR_PATH", cursorPath);
        QVERIFY2(started, qPrintable(m_target->error()));
        DesktopTools::xdotool({ "windowmove", "--sync", m_target->windowId(), "200", "300" });
        DesktopTools::xdotool({ "windowraise", m_target->windowId() });
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", Line }).ok());
        QVERIFY(m_target->waitForEditText(Line));
        for (int selection = 1; selection <= 2; ++selection) {
            QVERIFY(DesktopTools::xdotool({ "mousemove", "--window", m_target->windowId(), "60", "6", "click",
                                              "--repeat", "3", "--delay", "80", "1" })
                        .ok());
            QVERIFY2(PopupRow::waitShown(ShowWithinMs), qPrintable(QString::number(selection)));
            QVERIFY(
                DesktopTools::xdotool({ "mousemove", "--window", m_target->windowId(), "300", "200" }).ok());
            QVERIFY(PopupRow::waitGone(ShowWithinMs));
        }
    }

    void keyboardSelectionShowsNothing()
    {
        QVERIFY2(startTarget(Toolkit::Qt), qPrintable(m_target->error()));
        QVERIFY(pointAtLine(150));
        QVERIFY(DesktopTools::xdotool({ "click", "1" }).ok());
        QVERIFY(DesktopTools::xdotool({ "key", "End", "shift+Left", "shift+Left", "shift+Left" }).ok());
        QVERIFY(popupStaysAway(QuietMs));
    }

    void holdShowsTheRow_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("shows");
        QTest::newRow("0.6 s") << 600 << true;
        QTest::newRow("0.3 s") << 300 << false;
    }

    void holdShowsTheRow()
    {
        QFETCH(int, holdMs);
        QFETCH(bool, shows);
        QVERIFY2(startTarget(Toolkit::Qt), qPrintable(m_target->error()));
        QVERIFY(DesktopTools::writeClipboard("held").ok()); // a hold without selection offers Paste
        QVERIFY(pointAtLine(150));
        // One xdotool run holds and releases the button, so the hold lasts what it says even on a busy
        // machine; the long hold is looked at while the button is still down.
        const QString seconds = QString::number(holdMs / 1000.0);
        if (!shows) {
            QVERIFY(DesktopTools::xdotool({ "mousedown", "1", "sleep", seconds, "mouseup", "1" }).ok());
            QVERIFY(popupStaysAway(QuietMs));
            return;
        }
        QVERIFY(DesktopTools::xdotool({ "mousedown", "1", "sleep", seconds }).ok());
        const bool shownWhileHeld = PopupRow::waitShown(ShowWithinMs);
        QVERIFY(DesktopTools::xdotool({ "mouseup", "1" }).ok());
        QVERIFY(shownWhileHeld);
    }

    // A program that exports no accessible text is read through its PRIMARY selection while the popup is on.
    void primaryIsReadWhileSwitchedOn()
    {
        PrimaryOwner owner;
        QVERIFY(selectInPrimaryOwner(owner));
        QVERIFY(DesktopTools::waitFor([&owner] { return owner.requests() > 0; }, ShowWithinMs));
    }

    // Runs last: it restarts the program with the popup switched off. Then nothing of another program's
    // selection is read, PRIMARY included.
    void switchedOffShowsNothing()
    {
        QVERIFY(m_tallowfen.stop());
        QVERIFY(switchPopup(false));
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Gtk), qPrintable(m_target->error()));
        QVERIFY(dragAcrossLine());
        QVERIFY(popupStaysAway(QuietMs));
        PrimaryOwner owner;
        QVERIFY(selectInPrimaryOwner(owner));
        QVERIFY(!DesktopTools::waitFor([&owner] { return owner.requests() != 0; }, QuietMs));
        QCOMPARE(owner.requests(), 0);
    }
};

TALLOWFEN_E2E_MAIN(SelectionPopupE2ETest)
#include "tst_selectionpopup_e2e.moc"
