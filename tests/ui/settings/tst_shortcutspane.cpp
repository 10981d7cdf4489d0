/*
 * Drives the Shortcuts pane's three file buttons against faked file panels and alerts, then checks
 * the shortcut tree held by MDict and the files in a scratch folder. Each test starts from fresh
 * AppFakes, a tree holding the single group "Mine" with shortcut "m1", and a new pane built over a
 * FeatureSwitches object. A click or mnemonic opens a fake panel; the test then answers that panel
 * through answer() with a path, or with an empty string for a cancelled panel, and only after that
 * checks what the pane did to the tree, the folder, the alerts or its libraryRefused signal.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "ScratchFolder.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "backup/MKImport.h"
#include "backup/ShortcutLibrary.h"
#include "model/MDict.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeFilePanels.h"
#include "ui/settings/ShortcutsPane.h"
#include "ui/widgets/FeatureSwitches.h"

#include <QPushButton>
#include <QSignalSpy>

using Kind = FakeFilePanels::Kind;
// Registers the panel kind with Qt's meta-type system so it can be a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)

namespace {

// Builds a group node holding one shortcut per abbreviation, each expanding to the abbreviation
// plus " text"; for example group("Mine", {"m1"}) gives group Mine with shortcut m1 expanding to
// "m1 text". With no abbreviations the group is empty, as "Other" is.
ShortcutNode::Ptr group(const QString &name, const QStringList &abbreviations = {})
{
    const ShortcutNode::Ptr node = MKImport::newGroup(name);
    for (const QString &abbreviation : abbreviations)
        node->appendChild(MKImport::newShortcut(abbreviation, QString(abbreviation + " text")));
    return node;
}

// Names of the top-level groups of the current tree, in order; the tests compare them to see
// whether an import appended a group, replaced the tree or left it alone.
QStringList rootNames()
{
    return ShortcutSamples::names(MDict::mainContent());
}

} // namespace

// The Shortcuts pane's file buttons: the panels they open, by mouse and by keyboard, and what the
// chosen files do to the shortcut tree.
class ShortcutsPaneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Set from m_fakes in init; the tests read the shown panels and answer them through it.
    FakeFilePanels *m_panels = nullptr;
    std::unique_ptr<FeatureSwitches> m_switches;
    std::unique_ptr<ShortcutsPane> m_pane;
    // Lives as long as the test object rather than one test, so files written by one test can
    // still be there in the next; that is why cancelledPanelsChangeNothing compares the folder's
    // listing before and after instead of expecting it empty.
    ScratchFolder m_files;

    QPushButton *button(const QString &name) const
    {
        return Controls::named<QPushButton>(m_pane.get(), name);
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_panels = m_fakes->panels;
        // The tree is set before the pane is built, so every test starts from "Mine" holding "m1",
        // the state its expected root names assume.
        MDict::instance().setMyShortcuts(ShortcutNodeList { group("Mine", { "m1" }) });
        m_switches = std::make_unique<FeatureSwitches>();
        m_pane = std::make_unique<ShortcutsPane>(*m_switches);
    }

    void cleanup()
    {
        // Torn down in the reverse order of init: the pane first, then the switches it was built
        // over, then the fakes.
        m_pane.reset();
        m_switches.reset();
        m_fakes.reset();
    }

    // One row per button: its object name, the accessible name it must report, its Alt mnemonic,
    // and what the opened panel must show, namely a file or save-path panel, its title, its prompt
    // (empty for both library buttons) and its allowed suffixes. Both library buttons allow only
    // the one library suffix.
    void eachButtonOpensItsPanelByMouseAndByKeyboard_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<Qt::Key>("mnemonic");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("Import Snippets")
            << "importSnippetsButton"
            << "Import Snippets" << Qt::Key_I << Kind::File << "Import Snippets"
            << "Select" << QStringList { "ahk", "textexpander", "textexpbackup", "typeit4me", "plist" };
        QTest::newRow("Export Library") << "exportLibraryButton"
                                        << "Export Library" << Qt::Key_X << Kind::SavePath << "Export Library"
                                        << "" << QStringList { "tallowfen" };
        QTest::newRow("Import Library") << "importLibraryButton"
                                        << "Import Library" << Qt::Key_L << Kind::File << "Import Library"
                                        << "" << QStringList { "tallowfen" };
    }

    void eachButtonOpensItsPanelByMouseAndByKeyboard()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, accessibleName);
        QFETCH(Qt::Key, mnemonic);
        QFETCH(Kind, kind);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        QFETCH(QStringList, types);
        // The accessible name is checked before the pane is shown.
        QCOMPARE(button(buttonName)->accessibleName(), accessibleName);
        m_pane->show();
        m_pane->activateWindow();
        // Keyboard input, and so the Alt mnemonic, only reaches the pane once its window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(m_pane.get()));
        QTest::mouseClick(button(buttonName), Qt::LeftButton);
        QTest::keyClick(m_pane.get(), mnemonic, Qt::AltModifier);
        // A mnemonic clicks its button a moment later, as the button shows itself pressed.
        QTRY_COMPARE(m_panels->shown().size(), 2);
        // Two panels were shown, one for the click and one for the mnemonic, and each must match
        // the row.
        for (const FakeFilePanels::Shown &shown : m_panels->shown()) {
            QCOMPARE(shown.kind, kind);
            QCOMPARE(shown.title, title);
            QCOMPARE(shown.prompt, prompt);
            QCOMPARE(shown.allowedTypes, types);
        }
    }

    // From the show-expansion check box, three Tab presses must land on the import-snippets,
    // export-library and import-library buttons, in that order.
    void tabReachesTheButtonsAfterTheBoxes()
    {
        m_pane->show();
        m_pane->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pane.get()));
        QWidget *last = Controls::named<QWidget>(m_pane.get(), "showExpansionCheck");
        last->setFocus();
        for (const char *name : { "importSnippetsButton", "exportLibraryButton", "importLibraryButton" }) {
            // Each Tab is sent to whichever widget holds the focus now, since the previous press
            // moved it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button(name));
        }
    }

    void anImportedFileBecomesTheLastGroup()
    {
        button("importSnippetsButton")->click();
        // Answering the snippets panel with a one-line AHK file imports it.
        QVERIFY(m_panels->answer(m_files.write("hot.ahk", "::btw::by the way\n")));
        // The import is appended after the existing group, under the name "AHK Import", and holds
        // the one shortcut of the file.
        QCOMPARE(rootNames(), (QStringList { "Mine", "AHK Import" }));
        QCOMPARE(MDict::mainContent().last()->childNodes().size(), 1);
    }

    // Each of the three panels is cancelled in turn by answering with an empty path.
    void cancelledPanelsChangeNothing()
    {
        const QStringList files = QDir(m_files.path()).entryList(QDir::Files);
        for (const char *name : { "importSnippetsButton", "exportLibraryButton", "importLibraryButton" }) {
            button(name)->click();
            QVERIFY(m_panels->answer(QString()));
        }
        QCOMPARE(rootNames(), QStringList { "Mine" });
        QCOMPARE(QDir(m_files.path()).entryList(QDir::Files), files);
        // A cancel shows no alert either.
        QVERIFY(m_fakes->alerts->shown().isEmpty());
    }

    void anExportedLibraryGetsItsSuffixAndImportsBack()
    {
        button("exportLibraryButton")->click();
        // The save path is given without a suffix.
        QVERIFY(m_panels->answer(m_files.filePath("saved")));
        // The export adds the library suffix itself: "saved" is written as "saved.tallowfen".
        const QString path = m_files.filePath("saved.tallowfen");
        QVERIFY(QFile::exists(path));

        MDict::instance().setMyShortcuts(ShortcutNodeList { group("Other") });
        button("importLibraryButton")->click();
        QVERIFY(m_panels->answer(path));
        // Importing the library replaces the whole tree: "Other" is gone and "Mine" with its
        // shortcut "m1" is back, rather than being appended after "Other".
        QCOMPARE(rootNames(), QStringList { "Mine" });
        QCOMPARE(
            MDict::mainContent().first()->childNodes().first()->representedObject()->name(), QString("m1"));
    }

    // A library written under another suffix is neither imported nor reported: the tree stays
    // "Other" and libraryRefused is never emitted.
    void aLibraryOfAnotherNameIsNotRead()
    {
        const QString path = m_files.filePath("saved.plist");
        QVERIFY(ShortcutLibrary::createBackUpWithPath(path).ok());
        MDict::instance().setMyShortcuts(ShortcutNodeList { group("Other") });
        QSignalSpy refused(m_pane.get(), &ShortcutsPane::libraryRefused);
        button("importLibraryButton")->click();
        QVERIFY(m_panels->answer(path));
        QCOMPARE(rootNames(), QStringList { "Other" });
        QCOMPARE(refused.size(), 0);
    }

    // A library file whose content is an empty array holds no groups, so it is refused with one
    // libraryRefused signal carrying the path and NoGroupsReason, and the tree stays "Mine".
    void aRefusedLibraryIsReportedAndChangesNothing()
    {
        const QString path = m_files.write("empty.tallowfen", "<plist version=\"1.0\"><array/></plist>");
        QSignalSpy refused(m_pane.get(), &ShortcutsPane::libraryRefused);
        button("importLibraryButton")->click();
        QVERIFY(m_panels->answer(path));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first(), (QVariantList { path, ShortcutLibrary::NoGroupsReason }));
        QCOMPARE(rootNames(), QStringList { "Mine" });
    }
};

TALLOWFEN_TEST_MAIN(ShortcutsPaneTest)
#include "tst_shortcutspane.moc"
