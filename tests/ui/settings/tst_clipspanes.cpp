/*
 * Checks the clips, reminders and advanced settings panes against the store they write to. Number
 * fields are typed into key by key. The write log of the store, held in the fresh AppFakes made
 * before each test, shows how often and what was saved. A second pane built after
 * AppFakes::resetSingletons shows what a new start reads back. The advanced pane tests install a
 * plist-backed UserDefaults and use files from writeUserFiles, so a reset is checked on disk and
 * again after a simulated quit and restart.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "foundation/NotificationCenter.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/settings/AdvancedPane.h"
#include "ui/settings/ClipsPane.h"
#include "ui/settings/RemindersPane.h"
#include "ui/widgets/NumberField.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

using Field = ClipsPane::Field;
// Registers the field enum for QTest data columns.
Q_DECLARE_METATYPE(Field)

class ClipsPanesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    // Counts the logged writes whose key matches, each matching write adding one.
    int storedWrites(const QString &key) const
    {
        int count = 0;
        for (const auto &write : m_fakes->store->writes())
            count += write.key == key;
        return count;
    }

    // A shortcut file, a storages folder and a preferences file; no script file.
    static void writeUserFiles()
    {
        // Writes through whichever UserDefaults the caller installed, here the plist-backed one,
        // so the preferences file lands on disk.
        UserDefaults &defaults = Platform::get<UserDefaults>();
        defaults.setValue(QStringLiteral("AppVersionNo"), QStringLiteral("1.0"));
        QVERIFY(defaults.synchronize());
        MDict &dict = MDict::instance();
        // One shortcut group, so a fresh start can tell whether shortcuts survived.
        dict.insertNode(
            ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(QStringLiteral("Mine"), 0, {})), nullptr, 0);
        QVERIFY(dict.saveDictionary(Path::shortcutPath()));
        StorageRegistry::sharedRegistry().createStorageWithName(
            QStringLiteral("Work"), StringStorage::NotesType);
        // Synchronizing and flushing make the storages file exist now rather than only at quit.
        StorageRegistry::sharedRegistry().synchronize();
        StorageRegistry::sharedRegistry().flush();
        QVERIFY(QFileInfo::exists(Path::TallowfenPreferencesPath()));
        QVERIFY(QFileInfo::exists(Path::shortcutPath()));
        QVERIFY(QFileInfo::exists(StorageRegistry::dataPath()));
        QVERIFY(!QFileInfo::exists(Path::scriptPath()));
    }

private slots:
    void initTestCase()
    {
        // Silences debug and info output from the program's logging categories.
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void fieldsStoreTheLowBitsOfTheLeadingNumberAtEachKeystroke_data()
    {
        QTest::addColumn<Field>("tag");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("afterFirstKey");
        QTest::addColumn<int>("stored");
        QTest::newRow("25") << ClipsPane::LengthField << "25" << 2 << 25;
        // Rows give the typed text, the value after its first key, and the value stored at the
        // end. 70000 wraps to 70000 - 65536 = 4464. -1 stores 65535, while its lone minus reads 0.
        // A leading blank and a trailing letter are skipped, giving 12, and text with no number
        // stores 0.
        QTest::newRow("70000 wraps") << ClipsPane::ListWidthField << "70000" << 7 << 4464;
        QTest::newRow("-1 wraps") << ClipsPane::DisplayedField << "-1" << 0 << 65535;
        QTest::newRow("not a number") << ClipsPane::ListDelayField << "abc" << 0 << 0;
        QTest::newRow("blank and tail") << ClipsPane::ListDisplayedField << " 12x" << 0 << 12;
        // For a number past 32 bits the test expects 65535, not 59391, which wrapping the full
        // number by 65536 would give.
        QTest::newRow("beyond 32 bits") << ClipsPane::SizeField << "99999999999" << 9 << 65535;
    }

    void fieldsStoreTheLowBitsOfTheLeadingNumberAtEachKeystroke()
    {
        QFETCH(Field, tag);
        QFETCH(QString, typed);
        QFETCH(int, afterFirstKey);
        QFETCH(int, stored);
        FeatureSwitches switches;
        ClipsPane pane(switches);
        NumberField *field = pane.field(tag);
        // Cleared first and the write log emptied, so only the typed keys are counted.
        field->clear();
        m_fakes->store->clearWrites();
        const QString key = QStringLiteral("ClipsdDelayTime"); // written by every save
        QTest::keyClick(field, typed.at(0).toLatin1());
        QCOMPARE(int(field->value()), afterFirstKey);
        QTest::keyClicks(field, typed.mid(1));
        QCOMPARE(int(field->value()), stored);
        // Every keystroke saves once, so the count equals the typed length, even for keys that
        // leave no number.
        QCOMPARE(storedWrites(key), typed.size());

        // What was stored is what the next start shows.
        AppFakes::resetSingletons();
        // A new pane built after the singletons reset shows the stored value as text.
        FeatureSwitches again;
        ClipsPane shown(again);
        QCOMPARE(shown.field(tag)->text(), QString::number(stored));
    }

    void onlyTheClipsTabCountPostsAStorageChange()
    {
        FeatureSwitches switches;
        ClipsPane pane(switches);
        int posts = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(
            StringStorage::StorageUpdatedNotification, &context, [&posts](const Notification &) { ++posts; });
        // Typing into the displayed-count field posts nothing.
        QTest::keyClicks(pane.field(ClipsPane::DisplayedField), "3");
        QCOMPARE(posts, 0);
        pane.field(ClipsPane::ManagerField)->clear();
        QTest::keyClicks(pane.field(ClipsPane::ManagerField), "40");
        // Across the clear and the two keystrokes, the manager field is expected to post exactly
        // two storage changes.
        QCOMPARE(posts, 2);
        QCOMPARE(MSettings::instance().noClipsManager(), 40);
    }

    void reminderFieldsStoreWhenEditingEnds()
    {
        FeatureSwitches switches;
        RemindersPane pane(switches);
        auto *field = pane.findChild<NumberField *>("noReminderDisplayed");
        field->setFocus();
        field->clear();
        // The value is stored once Return ends editing. 70000 wraps to 4464 as in the clips
        // fields, and the store holds it as a 64-bit integer.
        QTest::keyClicks(field, "70000");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(MSettings::instance().reminderDisplayed(), 4464);
        QCOMPARE(m_fakes->store->value(QStringLiteral("ReminderDisplayed")), QVariant(qint64(4464)));
    }

    void unitStartsAtTheThirdAndThePaneShowsItAsSet_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        // With nothing stored after choosing the start unit, index 2 is shown; with Bytes stored,
        // index 0 is shown.
        QTest::newRow("the start unit") << QString() << 2;
        QTest::newRow("chosen since") << QStringLiteral("Bytes") << 0;
    }

    void unitStartsAtTheThirdAndThePaneShowsItAsSet()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        MSettings::instance().setClipsBytes(QStringLiteral("KB"));
        // A stored KB is replaced by the start unit MB, the third entry.
        ClipsPane::chooseStartUnit();
        QCOMPARE(MSettings::instance().clipsBytes(), QStringLiteral("MB"));
        if (!stored.isEmpty())
            MSettings::instance().setClipsBytes(stored);
        FeatureSwitches switches;
        ClipsPane pane(switches);
        auto *unit = pane.findChild<QComboBox *>("bytesofClips");
        QCOMPARE(unit->currentIndex(), shown);
        // One step toward index 1 from either end, Down from Bytes or Up from MB, stores KB, so
        // the list reads Bytes, KB, MB.
        QTest::keyClick(unit, shown == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(MSettings::instance().clipsBytes(), QStringLiteral("KB"));
    }

    void edgesAreExclusive()
    {
        // Two edges stored at once, to see which one the pane shows.
        MSettings::instance().setClipsListBottom(true);
        MSettings::instance().setClipsListRight(true);
        FeatureSwitches switches;
        ClipsPane pane(switches);
        // The first edge stored as chosen is the one shown.
        QVERIFY(pane.edgeButton(ClipsPane::Bottom)->isChecked());
        QVERIFY(!pane.edgeButton(ClipsPane::Right)->isChecked());

        pane.edgeButton(ClipsPane::Left)->click();
        const MSettings &settings = MSettings::instance();
        // Clicking Left stores it and clears the other three, both in the settings and in the
        // store.
        QCOMPARE(QList<bool>({ settings.clipsListTop(), settings.clipsListBottom(), settings.clipsListLeft(),
                     settings.clipsListRight() }),
            QList<bool>({ false, false, true, false }));
        QCOMPARE(m_fakes->store->value(QStringLiteral("ClipsListLeft")), QVariant(true));
        QCOMPARE(m_fakes->store->value(QStringLiteral("ClipsListRight")), QVariant(false));
        QVERIFY(!pane.edgeButton(ClipsPane::Bottom)->isChecked());
    }

    void resetAsksAndOnlyResetRemovesEverything_data()
    {
        QTest::addColumn<int>("button");
        // The alert's buttons are Reset then Cancel, so answer 0 resets and answer 1 cancels.
        QTest::newRow("cancel") << 1;
        QTest::newRow("reset") << 0;
    }

    void resetAsksAndOnlyResetRemovesEverything()
    {
        QFETCH(int, button);
        // A plist-backed UserDefaults, so the preferences are a real file that a reset can remove.
        Platform::install<UserDefaults>(std::make_unique<PlistUserDefaults>());
        writeUserFiles();
        AdvancedPane pane;
        QTest::mouseClick(pane.findChild<QPushButton *>("resetButton"), Qt::LeftButton);
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        const Alert &alert = m_fakes->alerts->shown().first();
        QCOMPARE(alert.title, AdvancedPane::ResetTitle);
        QCOMPARE(alert.text, AdvancedPane::ResetText);
        QCOMPARE(alert.buttons, QStringList({ "Reset", "Cancel" }));
        QCOMPARE(alert.sign, Alert::Sign::Critical);
        QVERIFY(m_fakes->alerts->answer(button));
        const bool reset = button == 0;

        // The files and the stored key are gone exactly when Reset was chosen.
        QCOMPARE(QFileInfo::exists(Path::TallowfenPreferencesPath()), !reset);
        QCOMPARE(QFileInfo::exists(Path::shortcutPath()), !reset);
        QCOMPARE(QFileInfo::exists(StorageRegistry::storagesPath()), !reset);
        QCOMPARE(Platform::get<UserDefaults>().contains(QStringLiteral("AppVersionNo")), !reset);

        // What the program writes at quit, then a fresh start.
        QVERIFY(MDict::instance().saveDictionary(Path::shortcutPath()));
        // The in-memory dictionary and storages are written out again before the restart, so a
        // reset must have emptied them too, or they would reappear.
        StorageRegistry::flushShared();
        Platform::get<UserDefaults>().synchronize();
        AppFakes::resetSingletons();
        Platform::install<UserDefaults>(std::make_unique<PlistUserDefaults>());
        // After the restart, shortcuts and storages are empty only if Reset was chosen.
        QCOMPARE(MDict::instance().myShortcuts().isEmpty(), reset);
        QCOMPARE(StorageRegistry::sharedRegistry().storages().isEmpty(), reset);
        QCOMPARE(Platform::get<UserDefaults>().contains(QStringLiteral("AppVersionNo")), !reset);
    }

    void revealButtonsOpenTheFolders_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("folder");
        const QString storages = StorageRegistry::storagesPath();
        QTest::newRow("preferences") << 0 << QFileInfo(Path::TallowfenPreferencesPath()).absolutePath();
        QTest::newRow("shortcuts") << 1 << QFileInfo(Path::shortcutPath()).absolutePath();
        // The clips, notes and scripts rows all open the storages folder.
        QTest::newRow("clips") << 2 << storages;
        QTest::newRow("notes") << 3 << storages;
        QTest::newRow("scripts") << 4 << storages;
        // The last row opens the folder holding the earlier dictionary's path.
        QTest::newRow("earlier dictionary") << 5 << QFileInfo(Path::ZimroPath()).absolutePath();
    }

    void revealButtonsOpenTheFolders()
    {
        QFETCH(int, row);
        QFETCH(QString, folder);
        AdvancedPane pane;
        pane.revealButton(row)->click();
        // Each click opens exactly one URL: the folder as a local file URL.
        QCOMPARE(m_fakes->workspace->openedUrls(), QList<QUrl> { QUrl::fromLocalFile(folder) });
    }
};

TALLOWFEN_TEST_MAIN(ClipsPanesTest)
#include "tst_clipspanes.moc"
