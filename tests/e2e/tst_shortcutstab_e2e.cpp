/*
 * Tests the Shortcuts tab page inside the test process, and then the whole program run as its own
 * process. For each test, init builds a fresh page over a tree of two groups, "Work" then "Home",
 * each holding one shortcut, and installs fake alerts that record what is shown. Cleanup releases
 * the page and resets the singletons and platform state. Widgets are driven with Qt test input,
 * and the window focus is set through xdotool. Results are read back from MDict::mainContent().
 * File drops come from a GTK drag source over XDND.
 */
#include "DesktopTools.h"
#include "E2EMain.h"
#include "GtkDragSource.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "foundation/PropertyList.h"
#include "foundation/Singletons.h"
#include "model/MDict.h"
#include "model/toDictFile.h"
#include "platform/fake/FakeAlerts.h"
#include "ui/shortcuts/AppTableController.h"
#include "ui/shortcuts/FoldersController.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QTreeView>
#include <QUrl>

namespace {

// Builds a group that applies to all apps, with one shortcut per abbreviation, each expanding to
// "text"; an empty list gives an empty group.
ShortcutNode::Ptr group(const QString &name, const QStringList &abbreviations)
{
    auto node = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, ShortcutTreeNode::AllApps, {}));
    for (const QString &abbreviation : abbreviations)
        node->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(abbreviation, QString("text"))));
    return node;
}

// Dereferences the represented object without a check, so the node must carry one; the reference
// is valid only while the node lives.
const ShortcutTreeNode &dataOf(const ShortcutNode::Ptr &node)
{
    return *node->representedObject();
}

} // namespace

// The Shortcuts tab in a real window, driven through its widgets; and the
// whole program making a shortcut that then expands in other toolkits.
class ShortcutsTabE2ETest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    std::unique_ptr<ShortcutsTabPage> m_page;
    FakeAlerts *m_alerts = nullptr;

    // The calls run in order and stop at the first one that fails. The page must be exposed before
    // xdotool can focus its X window, and it must be active before key clicks reach its focus
    // widget.
    bool focusPage()
    {
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get())
            && DesktopTools::xdotool({ "windowfocus", "--sync", QString::number(m_page->winId()) }).ok()
            && QTest::qWaitForWindowActive(m_page.get());
    }

    // visualRect is in viewport coordinates, so the click goes to the viewport at the row's
    // center.
    static void clickRow(QAbstractItemView *list, const QModelIndex &index)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // A file dragged out of another program (a GTK window, as from a file manager) and let go over the
    // row: the two talk XDND. Returns how the drag ended as the source heard it; empty when it did not.
    // GTK hears of a drop the list took and then found unreadable as dropped, too.
    static QString dragFileOnto(QAbstractItemView *list, const QModelIndex &index, const QString &path)
    {
        GtkDragSource source;
        // The text/uri-list entry ends in CRLF. If the source fails to start or cannot reach the
        // point, the result is empty, which never equals Dropped.
        if (!source.start({ { "text/uri-list", QUrl::fromLocalFile(path).toEncoded() + "\r\n" } })
            || !source.dragTo(list->viewport()->mapToGlobal(list->visualRect(index).center())))
            return {};
        return source.waitForResult();
    }

private slots:
    void initTestCase()
    {
        // An applications folder under a data dir is where desktop entries are looked up; the
        // single Mailer entry becomes row 0 of the app table.
        QDir().mkpath(m_files.filePath("applications"));
        QFile entry(m_files.filePath("applications/mailer.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Mailer\nIcon=mail-send\n");
        entry.close();
        // This is set before any page exists, so the app table loads from the temporary dir.
        qputenv("XDG_DATA_DIRS", m_files.path().toUtf8());
    }

    void init()
    {
        m_alerts = FakeAlerts::install();
        // The groups are in fixed order: index 0 is Work and index 1 is Home. The tests address
        // them by these indexes.
        MDict::instance().setMyShortcuts(
            ShortcutNodeList { group("Work", { "w1" }), group("Home", { "h1" }) });
        m_page = std::make_unique<ShortcutsTabPage>();
        // Clear of the window that files are dragged out of, at the top left.
        m_page->setGeometry(300, 150, 900, 600);
    }

    void cleanup()
    {
        // The page is released before the shared state it was built over is reset.
        m_page.reset();
        Singletons::resetForTesting();
        Platform::resetForTesting();
    }

    void aShortcutIsAddedTypedAndTabbedThroughWithTheKeyboard()
    {
        QVERIFY(focusPage());
        // Proxy row 1 is Home, as long as the proxy keeps the model's order.
        clickRow(m_page->foldersTable(), m_page->proxy().index(1, 0));
        QTRY_COMPARE(m_page->folders().selectedGroup(), MDict::mainContent().at(1));
        // Adding a shortcut focuses the replace field. Tab then moves to the plain-text view, and
        // every key is written to the model at once.
        QTest::mouseClick(m_page->addShortcutButton(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), m_page->replaceTextField());
        QTest::keyClicks(QApplication::focusWidget(), "hq");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_page->withPlainTextView());
        QTest::keyClicks(QApplication::focusWidget(), "Home is here");
        // The new shortcut goes first in the group, which pushes h1 to index 1.
        const ShortcutNode::Ptr added = MDict::mainContent().at(1)->childNodes().first();
        QCOMPARE(dataOf(added).name(), QString("hq"));
        QCOMPARE(dataOf(added).expansion()->convertToString(), QString("Home is here"));

        // Remove takes the selected new shortcut, so only h1 is left, for a count of 1.
        QTest::mouseClick(m_page->removeShortcutButton(), Qt::LeftButton);
        QCOMPARE(MDict::mainContent().at(1)->childNodes().size(), 1);
    }

    void aGroupIsAddedNamedAndGivenAnApplication()
    {
        QVERIFY(focusPage());
        // Until the app list has loaded, index(0, 0) below would be invalid.
        QTRY_VERIFY(m_page->apps().isLoaded());
        // The new group goes to the top with its name field focused. selectAll makes the typing
        // replace the default name.
        QTest::mouseClick(m_page->addGroupButton(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), m_page->groupTxt());
        m_page->groupTxt()->selectAll();
        QTest::keyClicks(m_page->groupTxt(), "Mail");
        QCOMPARE(dataOf(MDict::mainContent().first()).name(), QString("Mail"));

        QTreeView *apps = m_page->appTable();
        apps->setFocus();
        apps->setCurrentIndex(apps->model()->index(0, 0));
        // Space toggles the check on the current app row. The test then confirms that the other
        // group, now at index 1, gained no app.
        QTest::keyClick(apps, Qt::Key_Space);
        QCOMPARE(dataOf(MDict::mainContent().first()).selectedApps(), QStringList { "Mailer" });
        QVERIFY(dataOf(MDict::mainContent().at(1)).selectedApps().isEmpty());
    }

    void aFileDroppedOnTheGroupList_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents"); // empty: a shortcut file with the group "Dropped"
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("alerts");
        // The three rows cover three outcomes. A shortcut file replaces the tree. Unreadable data
        // leaves the tree unchanged and shows one alert. AHK snippets add an "AHK Import" group
        // after the existing groups.
        QTest::newRow("a shortcut file")
            << "dropped.tallowfen" << QByteArray() << QStringList { "Dropped" } << QStringList();
        QTest::newRow("an unreadable one")
            << "dropped.tallowfen" << QByteArray("<plist><arr") << QStringList { "Work", "Home" }
            << QStringList { FoldersController::DropErrorTitle };
        QTest::newRow("another program's snippets")
            << "dropped.ahk" << QByteArray("::d1::dropped\n") << QStringList { "Work", "Home", "AHK Import" }
            << QStringList();
    }

    void aFileDroppedOnTheGroupList()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, alerts);
        const QString path = m_files.filePath(fileName);
        if (contents.isEmpty()) {
            QVERIFY(UserFiles::writeShortcutFile(group("Dropped", { "d1" }), path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(contents);
        }
        QVERIFY(focusPage());
        QListView *list = m_page->foldersTable();
        // Even the unreadable file is expected to end as Dropped, because GTK reports the list
        // taking the drop before it fails to read it.
        QCOMPARE(dragFileOnto(list, m_page->proxy().index(1, 0), path), GtkDragSource::Dropped);

        QStringList names;
        for (const ShortcutNode::Ptr &root : MDict::mainContent())
            names << dataOf(root).name();
        QCOMPARE(names, groups);
        QStringList titles;
        for (const Alert &alert : m_alerts->shown())
            titles << alert.title;
        QCOMPARE(titles, alerts);
        // The list shows the tree that is now in use.
        QTRY_COMPARE(list->model()->rowCount(), groups.size());
        QTRY_COMPARE(list->model()->index(0, 0).data().toString(), groups.first());
        QTRY_COMPARE(list->model()->index(groups.size() - 1, 0).data().toString(), groups.last());
    }

    void aShortcutMadeWithTheHotKeyExpandsInOtherToolkits_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::newRow("GTK") << TargetWindow::Toolkit::Gtk;
        QTest::newRow("Tk") << TargetWindow::Toolkit::Tk;
    }

    void aShortcutMadeWithTheHotKeyExpandsInOtherToolkits()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        // The in-process page is released so that the program's own window is the one that takes
        // the focus and the typed keys.
        m_page.reset();
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        // The new-shortcut hot key brings up the program's window. The waitFor checks that this
        // window holds the focus before any typing.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+s" }).ok());
        // The window comes up with the new shortcut's abbreviation field focused.
        QVERIFY2(DesktopTools::waitFor([] {
            return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed()
                == "Tallowfen";
        }),
            qPrintable(program.log()));
        // "zqx" goes into the abbreviation field, Tab moves to the expansion, and the expansion
        // text follows.
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", "zqx" }).ok());
        QVERIFY(DesktopTools::xdotool({ "key", "Tab" }).ok());
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", "made with the hot key" }).ok());

        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));
        // The trailing space ends the abbreviation and triggers its expansion in the target
        // window.
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", "zqx " }).ok());
        QVERIFY2(DesktopTools::waitFor([&] { return target.lineText().startsWith("made with the hot key"); }),
            qPrintable(target.lineText() + "\n" + program.log()));
        // The expansion must have replaced the typed abbreviation, not just been appended after
        // it.
        QVERIFY(!target.lineText().contains("zqx"));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

// The macro supplies the test binary's main for this class.
TALLOWFEN_E2E_MAIN(ShortcutsTabE2ETest)
#include "tst_shortcutstab_e2e.moc"
