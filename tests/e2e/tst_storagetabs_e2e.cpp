#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "TrayPanel.h"
#include "UserFiles.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"

namespace {

// The time a person takes between two keys, at the least.
constexpr int HumanPaceMs = 500;

// The program's main window has the keyboard.
bool mainWindowFocused()
{
    return DesktopTools::waitFor([] {
        return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed() == "Tallowfen";
    });
}

bool type(const QString &text)
{
    return DesktopTools::xdotool({ "type", "--delay", "40", text }).ok();
}

// The text of the stored item of the type with the name, as the running program last wrote it; empty
// while there is none.
QString storedText(const QString &storageType, const QString &name)
{
    StorageRegistry::resetForTesting();
    for (const StringStoragePtr &storage : StorageRegistry::sharedRegistry().storagesWithType(storageType)) {
        for (const StorageItemPtr &item : storage->storageDescription()) {
            if (const auto note = item.dynamicCast<StyledItem>();
                note && note->name() && note->name()->string() == name)
                return note->string().value_or(StyledText()).string();
            if (const auto script = item.dynamicCast<ScriptDescription>(); script && script->name() == name)
                return script->script().value_or(QString());
        }
    }
    return {};
}

// Waits until the program has written the item: it does so as its editor loses the keyboard, when the
// program sees its window left, which may come a moment after the keys typed in the next window.
bool waitUntilStored(const QString &storageType, const QString &name, const QString &text)
{
    return DesktopTools::waitFor([&] { return storedText(storageType, name) == text; });
}

} // namespace

// The Notes, Scripts and Clips tabs of the running program, used from the keyboard as a user would:
// what is written in a tab is what its name pastes in windows of other toolkits, and a forward delete
// removes a clip only while the clip table has the keyboard.
class StorageTabsE2ETest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An empty notes group and an empty scripts type, for the new items to go into.
        UserFiles::writeNotes("Work", {});
        UserFiles::writeShellScripts({});
        QVERIFY(UserFiles::switchOnNotesAndScripts());
        // Past its first run, the program opens no window of its own that would take the keys.
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
    }

    void cleanupTestCase() { StorageRegistry::resetForTesting(); }

    void aNoteWrittenInTheNotesTabPastesByItsName_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::addColumn<QString>("name");
        QTest::newRow("GTK") << TargetWindow::Toolkit::Gtk << "krg";
        QTest::newRow("Tk") << TargetWindow::Toolkit::Tk << "krt";
    }

    void aNoteWrittenInTheNotesTabPastesByItsName()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        QFETCH(QString, name);
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        // The new-note hot key shows the Notes tab with the new note's name field focused; the note's
        // text comes next.
        QVERIFY(TrayPanel::keys({ "ctrl+alt+n" }));
        QVERIFY2(mainWindowFocused(), qPrintable(program.log()));
        QVERIFY(type(name));
        QVERIFY(TrayPanel::keys({ "Tab" }));
        QVERIFY(type("Kind regards, Ann"));

        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY2(waitUntilStored(StringStorage::NotesType, name, "Kind regards, Ann"),
            qPrintable(storedText(StringStorage::NotesType, name)));
        QVERIFY(type(name + ' '));
        QVERIFY2(target.waitForLineText("Kind regards, Ann", 10'000),
            qPrintable(target.lineText() + '\n' + program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    void aScriptWrittenInTheScriptsTabRunsByItsName()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        // The new-script hot key shows the Scripts tab with the new script's name field focused; its
        // language and its text come next.
        QVERIFY(TrayPanel::keys({ "ctrl+alt+p" }));
        QVERIFY2(mainWindowFocused(), qPrintable(program.log()));
        QVERIFY(type("mkst"));
        // The language box: its first language starting with S is Shell.
        QVERIFY(TrayPanel::keys({ "Tab", "s", "Tab" }));
        QVERIFY(type("printf 'stamped by sh'"));

        TargetWindow target(TargetWindow::Toolkit::Gtk);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY2(waitUntilStored(StringStorage::ScriptsType, "mkst", "printf 'stamped by sh'"),
            qPrintable(storedText(StringStorage::ScriptsType, "mkst")));
        QVERIFY(type("mkst "));
        QVERIFY2(target.waitForLineText("stamped by sh", 10'000),
            qPrintable(target.lineText() + '\n' + program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    // The Clips tab is opened by the status menu's "Search...", which focuses its search field; the clip
    // table comes next. A forward delete typed in the search field or in another program removes nothing.
    void forwardDeleteRemovesAClipOnlyFromTheFocusedClipTable()
    {
        TrayPanel tray;
        QVERIFY2(tray.start(), "trayer is not installed");
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        for (const QString text : { "oldest", "middle", "newest" }) {
            QVERIFY(DesktopTools::writeClipboard(text.toUtf8()).ok());
            QVERIFY2(DesktopTools::waitFor([&] { return ClipHistory::textsOnDisk().value(0) == text; }),
                qPrintable(ClipHistory::textsOnDisk().join(", ")));
        }

        QVERIFY(tray.clickTrayIcon());
        // Clips, past "Manager..." and "Delete all", to "Search...".
        QVERIFY(TrayPanel::keys({ "Down", "Down", "Right", "Down", "Down", "Return" }));
        QVERIFY2(mainWindowFocused(), qPrintable(program.log()));
        const QString window
            = QString::fromLatin1(DesktopTools::xdotool({ "getwindowfocus" }).output.trimmed());
        // At a person's pace: the program has taken each key before the next comes.
        for (const QString key : { "Delete", "Tab", "Delete" }) {
            QTest::qWait(HumanPaceMs);
            QVERIFY(TrayPanel::keys({ key }));
        }
        QVERIFY2(DesktopTools::waitFor([] { return ClipHistory::textsOnDisk().size() < 3; }),
            qPrintable(ClipHistory::textsOnDisk().join(", ")));

        // Another program has the keyboard; the clip table keeps the focus of the program's window.
        TargetWindow target(TargetWindow::Toolkit::Gtk);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(TrayPanel::keys({ "Delete" }));
        QTest::qWait(HumanPaceMs);
        QVERIFY(DesktopTools::xdotool({ "windowfocus", window }).ok());
        QVERIFY2(mainWindowFocused(), qPrintable(program.log()));
        QTest::qWait(HumanPaceMs);
        QVERIFY(TrayPanel::keys({ "Delete" }));
        QVERIFY2(DesktopTools::waitFor([] { return ClipHistory::textsOnDisk().size() < 2; }),
            qPrintable(ClipHistory::textsOnDisk().join(", ")));

        // Once the program has quit, whatever order it took the keys in: the two deletes in the table
        // removed the newest clip and then the next, and nothing else went.
        QVERIFY2(program.stop(), qPrintable(program.error()));
        QCOMPARE(ClipHistory::textsOnDisk(), QStringList { "oldest" });
    }
};

TALLOWFEN_E2E_MAIN(StorageTabsE2ETest)
#include "tst_storagetabs_e2e.moc"
