/*
 * Builds a StatusItemControl in each test, with a fresh AppFakes that init() creates and cleanup()
 * destroys. The tests reach menu entries by their object names and trigger them to check the
 * window and about signals. They show that the scripts submenu stays empty until its aboutToShow
 * signal fires. They also show that the item's length follows the clip count only between
 * addClipTextView() and removeClipTextView(), and that the status image can be swapped.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "controllers/StatusItemControl.h"
#include "engine/ScriptsMenuController.h"
#include "model/IOSMenuSettingsHolder.h"

#include <QMenu>
#include <QSignalSpy>

class StatusItemControlTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    // Looks the action up by object name anywhere under the item's menu, including submenus, and
    // returns null when none has that name.
    static QAction *entry(const StatusItemControl &item, const QString &name)
    {
        return item.menu()->findChild<QAction *>(name);
    }

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void openAndAboutAskTheWindow()
    {
        StatusItemControl item;
        QSignalSpy window(&item, &StatusItemControl::windowRequested);
        QSignalSpy about(&item, &StatusItemControl::aboutRequested);
        entry(item, StatusItemControl::OpenEntry)->trigger();
        QCOMPARE(window.size(), 1);
        QCOMPARE(about.size(), 0);
        entry(item, StatusItemControl::AboutEntry)->trigger();
        QCOMPARE(about.size(), 1);
        // Quit is only checked to exist; it is never triggered here.
        QVERIFY(entry(item, StatusItemControl::QuitEntry));
    }

    void scriptsSubmenuIsFilledWhenItOpens()
    {
        // The holder is shared beyond one test, so its script flag is set before the item is
        // built. The submenu's content then does not depend on what earlier tests left.
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(false);
        StatusItemControl item;
        QMenu *scripts = entry(item, StatusItemControl::ScriptsEntry)->menu();
        QVERIFY(scripts->actions().isEmpty());
        // Emitting aboutToShow directly fills the submenu without showing it on screen. The check
        // below then expects the manager entry first.
        emit scripts->aboutToShow();
        QVERIFY(!scripts->actions().isEmpty());
        QCOMPARE(scripts->actions().value(0)->text(), ScriptsMenuController::ManagerTitle);
    }

    void theClipCountSizesTheItemAndShowsWhileAskedFor()
    {
        StatusItemControl item;
        QCOMPARE(item.length(), StatusItemControl::IconLength);
        item.setClipCount("11");
        // Without a clip text view, the count is stored for sizing but clipCount() reports
        // nothing.
        QCOMPARE(item.clipCount(), QString()); // not shown
        QVERIFY(item.length() > StatusItemControl::CountMargin);

        item.addClipTextView();
        item.setClipCount("123456");
        QCOMPARE(item.clipCount(), QString("123456"));
        // Six digits give a wider item than one digit, so the length grows with the text of the
        // count.
        const int wide = item.length();
        item.setClipCount("1");
        QVERIFY(item.length() < wide);

        item.removeClipTextView();
        QCOMPARE(item.clipCount(), QString());
        // Removing the view brings back both the empty count and the icon-only length.
        QCOMPARE(item.length(), StatusItemControl::IconLength);
    }

    void theIconSwapsToTheSwitchedOffPicture()
    {
        StatusItemControl item;
        const QPixmap off(StatusItemControl::OffStatusImageResource);
        // If the resource failed to load, the image comparison below would not test the swap, so
        // the loaded image must be valid first.
        QVERIFY(!off.isNull());
        QVERIFY(!item.statusImage().isNull());
        item.setStatusImage(off);
        QCOMPARE(item.statusImage().toImage(), off.toImage());
    }
};

TALLOWFEN_TEST_MAIN(StatusItemControlTest)
#include "tst_statusitemcontrol.moc"
