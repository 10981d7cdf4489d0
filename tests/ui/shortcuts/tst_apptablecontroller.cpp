/*
 * Tests how the application list on the shortcuts page is built and ticked. A fixed set of desktop
 * entries is written once into a temporary directory, and XDG_DATA_DIRS points there before any
 * page is made. Each test stores groups in the shared MDict tree, builds a page and waits for the
 * list to load. It then reads rows and tick states from the controller's item model, or ticks rows
 * and checks what was written into the group's selected applications. A fresh AppFakes exists for
 * each test, made in init and dropped in cleanup.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/MDict.h"
#include "ui/shortcuts/AppTableController.h"
#include "ui/shortcuts/FoldersController.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QTreeView>

namespace {

ShortcutNode::Ptr group(const QString &name, const QStringList &apps)
{
    return ShortcutNode::create(
        ShortcutTreeNode::nodeDataGroup(name, ShortcutTreeNode::OnlySelectedApps, apps));
}

} // namespace

class AppTableControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Stays alive for the whole run, so the entries written in initTestCase can still be read by
    // every later page load.
    QTemporaryDir m_system;

    void writeEntry(const QString &relativePath, const QString &body)
    {
        const QString path = m_system.filePath("applications/" + relativePath);
        // mkpath builds subfolders such as "vendor" first, because QFile::open does not create
        // missing directories.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body.toUtf8());
    }

    static std::unique_ptr<ShortcutsTabPage> loadedPage()
    {
        auto page = std::make_unique<ShortcutsTabPage>();
        // qWaitFor spins the event loop until the list reports itself loaded, or its default
        // timeout runs out; qFatal then stops the whole run, since no later check could mean
        // anything.
        if (!QTest::qWaitFor([&page] { return page->apps().isLoaded(); }))
            qFatal("the application list never loaded");
        return page;
    }

    // Reads one role from every row in model order; a row without that role gives an empty
    // QString, as Mail's missing icon does.
    static QStringList rows(AppTableController &apps, int role = Qt::DisplayRole)
    {
        QStringList texts;
        for (int row = 0; row < apps.model().rowCount(); ++row)
            texts << apps.model().item(row)->data(role).toString();
        return texts;
    }

    // Returns NameRole rather than the display text, so a missing app's row yields its bare name
    // ("Gone"), not the NotInstalledText wording.
    static QStringList ticked(AppTableController &apps)
    {
        QStringList names;
        for (int row = 0; row < apps.model().rowCount(); ++row) {
            if (apps.model().item(row)->checkState() == Qt::Checked)
                names << apps.model().item(row)->data(AppTableController::NameRole).toString();
        }
        return names;
    }

    // Changes the check state of every row whose NameRole matches, which is what the controller
    // reacts to when it rewrites the selected group's app list; an unknown name changes nothing.
    static void tick(AppTableController &apps, const QString &name, bool on = true)
    {
        for (int row = 0; row < apps.model().rowCount(); ++row) {
            if (apps.model().item(row)->data(AppTableController::NameRole).toString() == name)
                apps.model().item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }

private slots:
    // Entries meant to be left out are a NoDisplay one, a Link-typed one, and zeta2, which repeats
    // the name Zeta and is expected to give no second row.
    void initTestCase()
    {
        writeEntry(
            "zeta.desktop", "[Desktop Entry]\nType=Application\nName=Zeta\nName[de]=Zett\nIcon=zeta-icon\n");
        writeEntry("org.example.Alpha.desktop",
            "[Desktop Entry]\nType=Application\nName=alpha\nIcon=/opt/alpha.png\n");
        writeEntry("vendor/mail.desktop", "[Desktop Entry]\nType=Application\nName=Mail\n");
        writeEntry(
            "hidden-helper.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n");
        writeEntry("link.desktop", "[Desktop Entry]\nType=Link\nName=Website\nURL=https://example.org\n");
        writeEntry("zeta2.desktop", "[Desktop Entry]\nType=Application\nName=Zeta\n");
        qputenv("XDG_DATA_DIRS", m_system.path().toUtf8());
    }

    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void installedApplicationsGiveSortedRowsWithTheirIcons()
    {
        const auto page = loadedPage();
        QAbstractItemModelTester tester(
            &page->apps().model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The order is alpha, Mail, Zeta, so case is ignored; a case-sensitive sort would put
        // "alpha" last.
        QCOMPARE(rows(page->apps()), (QStringList { "alpha", "Mail", "Zeta" }));
        // An icon is passed through as written, either a theme name or an absolute path; Mail has
        // none and gives an empty string.
        QCOMPARE(rows(page->apps(), AppTableController::IconNameRole),
            (QStringList { "/opt/alpha.png", QString(), "zeta-icon" }));
        QCOMPARE(page->appTable()->model(), &page->apps().model());
        QVERIFY(page->apps().model().item(0)->isCheckable());
    }

    void ticksWriteTheGroupsSortedNames()
    {
        MDict::instance().setMyShortcuts(ShortcutNodeList { group("G", {}) });
        const auto page = loadedPage();
        tick(page->apps(), "Zeta");
        tick(page->apps(), "alpha");
        // Zeta is ticked before alpha, yet the stored list reads alpha, Zeta, so it is stored
        // sorted rather than in tick order.
        QCOMPARE(MDict::mainContent().first()->representedObject()->selectedApps(),
            (QStringList { "alpha", "Zeta" }));
        tick(page->apps(), "Zeta", false);
        QCOMPARE(MDict::mainContent().first()->representedObject()->selectedApps(), QStringList { "alpha" });
    }

    void eachGroupShowsItsOwnTicksAndKeepsNamesNotInstalled()
    {
        MDict::instance().setMyShortcuts(
            ShortcutNodeList { group("First", { "Mail", "Gone" }), group("Second", { "Mail", "Zeta" }) });
        const auto page = loadedPage();
        AppTableController &apps = page->apps();
        QAbstractItemModelTester tester(
            &apps.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // "Gone" has no entry but is in the first group, so it gets a row with the not-installed
        // wording, sorted among the real apps by its name.
        QCOMPARE(rows(apps),
            (QStringList { "alpha", AppTableController::NotInstalledText.arg("Gone"), "Mail", "Zeta" }));
        QCOMPARE(ticked(apps), (QStringList { "Gone", "Mail" }));

        // Choosing the second group rebuilds the rows: "Gone" is in neither the installed apps nor
        // this group, so its row goes away.
        page->folders().selectGroup(MDict::mainContent().at(1));
        QCOMPARE(rows(apps), (QStringList { "alpha", "Mail", "Zeta" }));
        QCOMPARE(ticked(apps), (QStringList { "Mail", "Zeta" }));

        page->folders().selectGroup(MDict::mainContent().first());
        tick(apps, "alpha");
        // Ticking alpha after switching back keeps "Gone" in the stored list, so names without an
        // entry are never dropped by a tick.
        QCOMPARE(MDict::mainContent().first()->representedObject()->selectedApps(),
            (QStringList { "alpha", "Gone", "Mail" }));
    }
};

TALLOWFEN_TEST_MAIN(AppTableControllerTest)
#include "tst_apptablecontroller.moc"
