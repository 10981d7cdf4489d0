/*
 * Checks that the shortcut library file round-trips. sampleTree builds four named groups, fileForm
 * turns roots into the normalized property-list form the file holds, and each test compares that
 * form before and after ShortcutLibrary writes or reads a file. Refused files must leave MDict's
 * main content equal to the sample tree. A file with a dictionary root must raise the same alert
 * whether it is dropped on the Shortcuts tab or chosen with the Settings import button. init gives
 * each test fresh AppFakes, and cleanup releases them.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "ScratchFolder.h"
#include "ShortcutSamples.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "backup/ShortcutLibrary.h"
#include "engine/Engine.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/PropertyList.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/toDictFile.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeFilePanels.h"
#include "ui/settings/SettingsTabController.h"
#include "ui/shell/MKMainController.h"
#include "ui/shortcuts/FoldersController.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace S = ShortcutSamples;

namespace {

// Sets the name on the node's represented object and returns the same node, so a group can be
// named inside a list initializer.
ShortcutNode::Ptr named(const QString &name, const ShortcutNode::Ptr &node)
{
    node->representedObject()->setName(name);
    return node;
}

// Groups of every rule, applications given unsorted, plain and styled shortcuts with and without labels.
ShortcutNodeList sampleTree()
{
    auto labelled = S::shortcut("sig", QString("Best regards"), true);
    labelled->representedObject()->setLabel(QString("Signature"));
    auto unlabelled = S::shortcut("pic", StyledSamples::aPictureB());
    // Clearing the label gives the file one shortcut without a label, beside the labelled one
    // above.
    unlabelled->representedObject()->setLabel(std::nullopt);
    // The apps of "Not here" are given out of order so the read-back can show how they are
    // ordered, and "Empty" checks that a group with no children survives the file.
    return { named(
                 "Everywhere", S::group(0, {}, { labelled, S::shortcut("b", StyledSamples::bold("bold")) })),
        named("Not here", S::group(1, { "Safari", "mail", "Editor" }, { unlabelled })),
        named("Only here", S::group(2, { "Terminal" }, { S::shortcut("ls", QString("ls -la\n")) })),
        named("Empty", S::group(0, {}, {})) };
}

// The roots as the shortcut file holds them, with the types that read back from it.
QVariant fileForm(const ShortcutNodeList &roots)
{
    QVariantList array;
    for (const ShortcutNode::Ptr &root : roots)
        array << QVariant::fromValue(toDict::dictFromShortcutNode(*root));
    // Normalizing makes this form compare equal to what PropertyList::readFile returns, so
    // equality with a read file means the written content matches.
    return PropertyList::normalized(array).value();
}

QStringList rootNames()
{
    return S::names(MDict::mainContent());
}

} // namespace

// The shortcut library file: the whole tree written out and read back in its place, and the files
// that must not replace it.
class LibraryFileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    FakeFilePanels *m_panels = nullptr;
    ScratchFolder m_files;

private slots:
    void initTestCase()
    {
        // Silences debug and info output of the program's categories, so warnings still reach the
        // log where the refused-file test expects one.
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init()
    {
        // m_panels borrows from m_fakes and is valid only until cleanup resets them.
        m_fakes = std::make_unique<AppFakes>();
        m_panels = m_fakes->panels;
    }

    void cleanup() { m_fakes.reset(); }

    void exportThenImportGivesAnEqualTree()
    {
        // The expected form comes from a separate sampleTree call, so it shares no nodes with the
        // tree handed to MDict.
        const QVariant tree = fileForm(sampleTree());
        MDict::instance().setMyShortcuts(sampleTree());
        const QString path = m_files.filePath("mine.tallowfen");
        QVERIFY(ShortcutLibrary::createBackUpWithPath(path).ok());
        QVERIFY(PropertyList::readFile(path).value == tree);

        // Swapping in a lone "Other" group shows that restoring replaces the tree instead of
        // merging: "Other" must be gone afterwards.
        MDict::instance().setMyShortcuts(ShortcutNodeList { named("Other", S::group(0, {}, {})) });
        QVERIFY(ShortcutLibrary::restoreBackUpFromPath(path).ok());
        QCOMPARE(rootNames(), (QStringList { "Everywhere", "Not here", "Only here", "Empty" }));
        QVERIFY(fileForm(MDict::mainContent()) == tree);
        // Given as Safari, mail, Editor, the apps come back as Editor, mail, Safari:
        // case-insensitive order, where plain byte order would put "mail" last.
        QCOMPARE(MDict::mainContent().at(1)->representedObject()->selectedApps(),
            (QStringList { "Editor", "mail", "Safari" }));
        // The first child of "Not here" is the unlabelled picture shortcut; its styled expansion
        // must come through the file unchanged.
        const auto styled = MDict::mainContent().at(1)->childNodes().first()->representedObject();
        QVERIFY(styled->flag());
        QCOMPARE(*styled->expansion()->styled(), StyledSamples::aPictureB());
        // Only the library was read: the shortcut file itself was not written.
        QVERIFY(!QFile::exists(Path::shortcutPath()));
    }

    void missingKeysReadAsFalseZeroAndNothing()
    {
        // Insert-space is switched on globally first, so a missing key reading as false shows it
        // is not filled in from the current setting.
        MSettings::instance().setIsInsertSpace(true);
        // Only name and expansion are written; every other key is absent from both dictionaries.
        const OrderedDict shortcut { { toDict::NameKey, "s" }, { toDict::ExpansionKey, "text" } };
        const OrderedDict group { { toDict::NameKey, "G" },
            { toDict::ChildNodesKey, QVariantList { QVariant::fromValue(shortcut) } } };
        const QString path = m_files.filePath("bare.tallowfen");
        QVERIFY(PropertyList::writeFile(path, QVariantList { QVariant::fromValue(group) }).ok());
        const Result<ShortcutNodeList> roots = ShortcutLibrary::read(path);
        QVERIFY2(roots.ok(), qPrintable(roots.error()));
        QCOMPARE(roots->size(), 1);
        const ShortcutTreeNode &groupData = *roots->first()->representedObject();
        QCOMPARE(groupData.name(), QString("G"));
        QVERIFY(!groupData.isContainer());
        QVERIFY(!groupData.isSelectable());
        QVERIFY(!groupData.isExpandable());
        QCOMPARE(groupData.statusApp(), std::optional<qint32>(0));
        QVERIFY(groupData.selectedApps().isEmpty());
        const ShortcutTreeNode &data = *roots->first()->childNodes().first()->representedObject();
        QCOMPARE(data.expansion(), std::optional<PlainOrStyledText>(QString("text")));
        QVERIFY(!data.shouldInsertSpace());
        QCOMPARE(data.label(), std::nullopt);
        QVERIFY(!data.flag());
    }

    void filesThatCannotServeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::addColumn<QString>("reason"); // empty: the reader's own
        // A dictionary root gives NoArrayReason. An array whose only element is a string gives
        // NoGroupsReason, and the reader warns about the skipped root.
        QTest::newRow("a dictionary root")
            << QByteArray("<plist version=\"1.0\"><dict/></plist>") << ShortcutLibrary::NoArrayReason;
        QTest::newRow("no groups") << QByteArray(
            "<plist version=\"1.0\"><array><string>x</string></array></plist>")
                                   << ShortcutLibrary::NoGroupsReason;
        // Truncated XML: the error text comes from the property-list reader, so only the failure
        // is checked.
        QTest::newRow("damaged") << QByteArray("<plist><arr") << QString();
        QTest::newRow("missing") << QByteArray() << ShortcutLibrary::UnopenableReason;
    }

    void filesThatCannotServeAreRefused()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        // The skipped-root warning is expected only in the no-groups row; ignoreMessage reports a
        // failure if it is not emitted.
        if (reason == ShortcutLibrary::NoGroupsReason)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("Skipping a root of .* that is no dictionary"));
        MDict::instance().setMyShortcuts(sampleTree());
        // A row with empty contents uses a path that is never written, so no file exists there.
        const QString path = contents.isEmpty() ? m_files.filePath("none.tallowfen")
                                                : m_files.write("bad.tallowfen", contents);
        const Result<void> restored = ShortcutLibrary::restoreBackUpFromPath(path);
        QVERIFY(!restored.ok());
        if (!reason.isEmpty())
            QCOMPARE(restored.error(), reason);
        // Whatever the reason, the tree in memory must still equal the sample tree.
        QVERIFY(fileForm(MDict::mainContent()) == fileForm(sampleTree()));
        QVERIFY(contents.isEmpty() || QFile::exists(path)); // never moved aside
    }

    // Dropped on the Shortcuts tab, or chosen with Import Library in the Settings tab: the same alert.
    void aDictionaryRootIsRefusedOnBothRoads()
    {
        // A full main controller over a settings engine builds both the Shortcuts tab and the
        // Settings tab.
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController main(engine, backups.service);
        MDict::instance().setMyShortcuts(sampleTree());
        const QString path = m_files.write("dict.tallowfen", "<plist version=\"1.0\"><dict/></plist>");
        // Both roads must show this text: the drop error formatted with the path and
        // NoArrayReason.
        const QString expected = FoldersController::DropErrorText.arg(path, ShortcutLibrary::NoArrayReason);
        // A reference to the fake's list, so its size grows as each road shows its alert.
        const QList<Alert> &alerts = m_fakes->alerts->shown();

        QMimeData drag;
        drag.setUrls({ QUrl::fromLocalFile(path) });
        ShortcutsTabPage &tab = *main.shortcutsTab();
        // acceptDrop at row 0 must refuse the file and show exactly one alert.
        QVERIFY(!tab.folders().acceptDrop(tab.foldersTable(), &drag, 0));
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, FoldersController::DropErrorTitle);
        QCOMPARE(alerts.first().text, expected);

        auto *settings = main.findChild<SettingsTabController *>();
        QWidget *pane = settings->pane(SettingsTabController::PaneType::Shortcuts);
        // Clicking import opens a file panel; answering it with the path runs the import, which
        // must add a second alert equal to the first.
        Controls::named<QPushButton>(pane, "importLibraryButton")->click();
        QVERIFY(m_panels->answer(path));
        QCOMPARE(alerts.size(), 2);
        QCOMPARE(alerts.last().title, FoldersController::DropErrorTitle);
        QCOMPARE(alerts.last().text, expected);
        // After both refusals the tree is still the sample tree.
        QVERIFY(fileForm(MDict::mainContent()) == fileForm(sampleTree()));
    }
};

TALLOWFEN_TEST_MAIN(LibraryFileTest)
#include "tst_libraryfile.moc"
