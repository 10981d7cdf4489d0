/*
 * End-to-end tests that ask the platform Workspace about the live X display and check its answers
 * against xdotool and against windows the test makes itself. Each test starts a TargetWindow or
 * shows a QWidget of its own. It then moves the focus or the pointer with xdotool or raw XCB
 * requests, and compares activeApplication, applicationUnderPointer, cursorName, pointerPosition
 * or primaryScreenGeometry with what the display reports. init clears the desktop entries and
 * resets the Platform, so every test reads its entries through a new workspace.
 */
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QWidget>
#include <xcb/xcb.h>

namespace {

QString applicationsFolder()
{
    // Desktop entries the workspace reads to name an application are written here; init removes
    // the whole folder before each test.
    return qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
}

void writeDesktopEntry(const QString &fileName, const QString &lines)
{
    // The folder may have just been removed by init, so it is made again before the file is
    // opened.
    QDir().mkpath(applicationsFolder());
    QFile file(applicationsFolder() + '/' + fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Every entry gets the group header and Type=Application in front, so a data row gives only
    // its own keys such as Name, StartupWMClass or Exec.
    file.write("[Desktop Entry]\nType=Application\n" + lines.toUtf8());
}

// Stands in for a window manager that names the active window on the root window.
void setNetActiveWindow(std::optional<xcb_window_t> window)
{
    // A connection of its own, opened and closed here, so the property is changed by a separate
    // client, as a window manager would change it.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_ACTIVE_WINDOW";
    // sizeof includes the terminating NUL: 19 bytes minus 1 gives the 18 characters of the atom
    // name.
    auto *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, sizeof name - 1, name), nullptr);
    // With a window, the property is replaced by one 32-bit window id; with nullopt it is deleted,
    // so only the input focus is left to decide.
    if (window)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1, &*window);
    else
        xcb_delete_property(c, root, atom->atom);
    // Replies from xcb are allocated for the caller and freed here.
    free(atom);
    // A round trip: the reply comes only after the server has handled the requests sent before it,
    // so the property is in place before the connection closes.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

} // namespace

class WorkspaceE2ETest : public QObject
{
    Q_OBJECT

    // The target has the focus, with a window of ours shown beside it.
    static void focusTargetBeside(TargetWindow &target, QWidget &own)
    {
        // A failed QVERIFY here returns only from this helper, which is why the callers check
        // QTest::currentTestFailed afterwards.
        QVERIFY2(target.start(), qPrintable(target.error()));
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QVERIFY(target.focus());
    }

private slots:
    void init()
    {
        // Removes entries left by earlier rows, so the "no entry" row finds none.
        QDir(applicationsFolder()).removeRecursively();
        Platform::resetForTesting(); // a new workspace, which reads the entries again
    }

    // Each row names the target in a different way: by StartupWMClass, by a file name that differs
    // from that value only in letter case, by the program path in Exec followed by its %U field
    // code, or by no entry at all.
    void activeApplicationIsTheFocusedTarget_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("name");
        QTest::newRow("entry by StartupWMClass")
            << "sorrel.desktop"
            << "Name=Sorrel Target\nStartupWMClass=tallowfen-e2e-target\n"
            << "Sorrel Target";
        QTest::newRow("entry by file id") << "Tallowfen-E2E-Target.desktop"
                                          << "Name=Target By Id\n"
                                          << "Target By Id";
        QTest::newRow("entry by program") << "other.desktop"
                                          << "Name=Target By Program\nExec=/opt/bin/tallowfen-e2e-target %U\n"
                                          << "Target By Program";
        // An empty file name makes the test write no entry; the expected name is then the window
        // class itself.
        QTest::newRow("no entry") << ""
                                  << "" << TargetWindow::WindowClass;
    }

    void activeApplicationIsTheFocusedTarget()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, lines);
        QFETCH(QString, name);
        if (!fileName.isEmpty())
            writeDesktopEntry(fileName, lines);

        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        // The pid comes from xdotool, independently of the workspace; its output ends in a
        // newline, which is trimmed before the comparison.
        const auto pid = DesktopTools::xdotool({ "getwindowpid", target.windowId() });
        QVERIFY(pid.ok());

        const ActiveApplication active = Platform::get<Workspace>().activeApplication();
        QCOMPARE(active.name, name);
        QCOMPARE(active.windowClass, QString(TargetWindow::WindowClass));
        QCOMPARE(active.pid, pid.output.trimmed().toLongLong());
        QVERIFY(!active.isSelf);
    }

    void focusInAChildWindowNamesItsTopLevelWindow()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A plain child window without WM_CLASS, as toolkits make them, holds the focus.
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        const xcb_window_t child = xcb_generate_id(c);
        // Child of the widget's native window at 10,10, 50 by 50, with no border; a value mask of
        // 0 sets no attributes, so it carries no WM_CLASS.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, child, window.winId(), 10, 10, 50, 50, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, child);
        // With XCB_INPUT_FOCUS_PARENT, the focus reverts to the parent if the child becomes
        // unviewable.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, child, XCB_CURRENT_TIME);
        // Round trip so the focus change has been handled by the server before the workspace is
        // asked.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

        const ActiveApplication active = Platform::get<Workspace>().activeApplication();
        // The connection stays open until after the query: closing it destroys the child window it
        // made, and the focus would move off it.
        xcb_disconnect(c);
        QVERIFY(active.isSelf);
        QCOMPARE(active.pid, QCoreApplication::applicationPid());
        QVERIFY(!active.windowClass.isEmpty());
    }

    void windowManagersActiveWindowWinsOverTheFocus()
    {
        TargetWindow target;
        QWidget own;
        focusTargetBeside(target, own);
        // Stops here if the helper's checks failed, since they could not end this test themselves.
        if (QTest::currentTestFailed())
            return;

        setNetActiveWindow(own.winId());
        QVERIFY(Platform::get<Workspace>().activeApplication().isSelf);
        // With the property gone, the target, which still holds the focus, is named again.
        setNetActiveWindow(std::nullopt);
        QCOMPARE(
            Platform::get<Workspace>().activeApplication().windowClass, QString(TargetWindow::WindowClass));
    }

    // The answer is kept from key to key: a focus moved to another window is heard of before the next
    // question, and a window that closes is not named any longer.
    void theActiveApplicationFollowsTheFocus()
    {
        TargetWindow target;
        QWidget own;
        focusTargetBeside(target, own);
        if (QTest::currentTestFailed())
            return;
        Workspace &workspace = Platform::get<Workspace>();
        QCOMPARE(workspace.activeApplication().windowClass, QString(TargetWindow::WindowClass));

        // --sync waits until the focus has really moved to our window.
        QVERIFY(DesktopTools::xdotool({ "windowfocus", "--sync", QString::number(own.winId()) }).ok());
        QVERIFY(workspace.activeApplication().isSelf);
        QVERIFY(target.focus());
        QCOMPARE(workspace.activeApplication().windowClass, QString(TargetWindow::WindowClass));

        // The target closes asynchronously, so the test polls until the workspace no longer names
        // it.
        target.stop();
        QVERIFY(DesktopTools::waitFor(
            [&] { return workspace.activeApplication().windowClass != TargetWindow::WindowClass; }));
    }

    // Over a text field the pointer shows the text cursor by its theme name; over the bare desktop
    // no application is under it.
    void applicationAndCursorUnderThePointer()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        const auto pid = DesktopTools::xdotool({ "getwindowpid", target.windowId() });
        // Moves the pointer to 40,20 relative to the target window; --sync waits until it has
        // arrived.
        QVERIFY(
            DesktopTools::xdotool({ "mousemove", "--window", target.windowId(), "--sync", "40", "20" }).ok());
        const ActiveApplication under = Platform::get<Workspace>().applicationUnderPointer();
        QCOMPARE(under.windowClass, QString(TargetWindow::WindowClass));
        QCOMPARE(under.pid, pid.output.trimmed().toLongLong());
        // The text cursor may carry any of these names, so a match with any of them passes.
        const QStringList textCursors { "text", "xterm", "ibeam" };
        QVERIFY(DesktopTools::waitFor(
            [&] { return textCursors.contains(Platform::get<Workspace>().cursorName()); }));

        QVERIFY(DesktopTools::xdotool({ "mousemove", "--sync", "1270", "1010" }).ok());
        // An empty ActiveApplication, equal to a default-constructed one, is expected where no
        // application lies under the pointer.
        QCOMPARE(Platform::get<Workspace>().applicationUnderPointer(), ActiveApplication());
        QVERIFY(DesktopTools::waitFor(
            [&] { return !textCursors.contains(Platform::get<Workspace>().cursorName()); }));
    }

    void pointerAndScreenAreThoseOfTheDisplay()
    {
        QVERIFY(DesktopTools::xdotool({ "mousemove", "--sync", "123", "45" }).ok());
        QCOMPARE(Platform::get<Workspace>().pointerPosition(), QPoint(123, 45));

        const auto geometry = DesktopTools::xdotool({ "getdisplaygeometry" });
        QVERIFY(geometry.ok());
        // xdotool prints width and height separated by a space; value() gives an empty array for a
        // missing part, which toInt turns into 0.
        const QList<QByteArray> size = geometry.output.trimmed().split(' ');
        QCOMPARE(Platform::get<Workspace>().primaryScreenGeometry(),
            QRect(0, 0, size.value(0).toInt(), size.value(1).toInt()));
    }
};

TALLOWFEN_E2E_MAIN(WorkspaceE2ETest)
#include "tst_workspace_e2e.moc"
