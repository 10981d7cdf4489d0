/*
 * Tests the shortcut editing tab inside the main window. It covers the Insert menu that turns tag
 * paths into placeholder text and the search field that builds the filter predicate MDict holds.
 * It also covers the tab's rules for showing the application table and font toolbar, and the emoji
 * button's use of a character palette. init builds a fresh set of fakes, a fake palette, an Engine
 * over settings, window backups and the main controller for every test. cleanup destroys the
 * window first because it was built from the engine and the backups' service. accepts runs the
 * current MDict predicate on a name and an expansion to tell whether a shortcut would stay listed.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/SettingsEngineEnvironment.h"
#include "model/MDict.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeCharacterPalette.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/ZimroAppDelegate.h"
#include "ui/shortcuts/LargeToolTipCell.h"
#include "ui/shortcuts/MyFontManager.h"
#include "ui/shortcuts/ShortcutSearchField.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/shortcuts/SnippetInsertMenu.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

QAction *itemTitled(const QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions())
        if (item->text() == title)
            return item;
    return nullptr;
}

} // namespace

class ShortcutEditorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<WindowBackups> m_backups;
    std::unique_ptr<MKMainController> m_window;
    // Set by FakeCharacterPalette::install in init, and cleanup does not reset or delete it.
    FakeCharacterPalette *m_palette = nullptr;

    static bool accepts(const QString &name, const QString &expansion)
    {
        return MDict::predicate()->evaluate([&](SearchPredicate::Field field) {
            // The predicate asks for each field's text through this callback: the name field gets
            // name and every other field gets expansion.
            return field == SearchPredicate::Field::Name ? name : expansion;
        });
    }

private slots:
    void initTestCase()
    {
        // Turns off the matching debug and info log categories for the whole run.
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // The palette is installed before the engine and window are built, so both are created
        // with the fake in place.
        m_palette = FakeCharacterPalette::install();
        m_engine = std::make_unique<Engine>(std::make_unique<SettingsEngineEnvironment>());
        m_backups = std::make_unique<WindowBackups>();
        m_window = std::make_unique<MKMainController>(*m_engine, m_backups->service);
    }

    void cleanup()
    {
        // The window holds references to the engine and the backups' service, so it must go before
        // either of them.
        m_window.reset();
        m_backups.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    void insertMenuTextByTagPath_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The first index picks the branch, as the row names show: 1 date and time, 2 cursor, 3
        // shortcuts, 4 date shift. Under cursor any depth gives %|, and under shortcuts only the
        // title is used, so {3, 0} and {3, 2, 7} both give the ;gm reference. Indices past a
        // branch's list, an unknown branch and an empty path give an empty string.
        QTest::newRow("date and time itself") << QList<int> { 1 } << ""
                                              << "";
        QTest::newRow("year") << QList<int> { 1, 1 } << ""
                              << "%Y";
        QTest::newRow("time zone name") << QList<int> { 1, 8 } << ""
                                        << "%Z";
        QTest::newRow("short month") << QList<int> { 1, 9 } << ""
                                     << "%n";
        QTest::newRow("month") << QList<int> { 1, 10 } << ""
                               << "%N";
        QTest::newRow("date beyond the list") << QList<int> { 1, 11 } << ""
                                              << "";
        QTest::newRow("cursor") << QList<int> { 2 } << ""
                                << "%|";
        QTest::newRow("cursor deeper") << QList<int> { 2, 5, 1 } << ""
                                       << "%|";
        QTest::newRow("shortcuts itself") << QList<int> { 3 } << ""
                                          << "%shortcut:%";
        QTest::newRow("a listed shortcut") << QList<int> { 3, 0 } << ";gm"
                                           << "%shortcut:;gm%";
        QTest::newRow("a shortcut in a group") << QList<int> { 3, 2, 7 } << ";gm"
                                               << "%shortcut:;gm%";
        QTest::newRow("date shift itself") << QList<int> { 4 } << ""
                                           << "%@%";
        QTest::newRow("next day") << QList<int> { 4, 3 } << ""
                                  << "%@+1d%";
        QTest::newRow("next second") << QList<int> { 4, 6 } << ""
                                     << "%@+1S%";
        QTest::newRow("shift beyond the list") << QList<int> { 4, 7 } << ""
                                               << "";
        QTest::newRow("unknown top") << QList<int> { 9, 1 } << ""
                                     << "";
        QTest::newRow("no path") << QList<int> {} << ""
                                 << "";
    }

    void insertMenuTextByTagPath()
    {
        QFETCH(QList<int>, path);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QCOMPARE(SnippetInsertMenu::textForTagPath(path, title), text);
    }

    void insertGoesToTheEditorInUse_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::newRow("plain") << false;
        QTest::newRow("styled") << true;
    }

    void insertGoesToTheEditorInUse()
    {
        QFETCH(bool, styled);
        ShortcutsTabPage *tab = m_window->shortcutsTab();
        (styled ? tab->rtfRadioBtn() : tab->ptRadioBtn())->setChecked(true);
        QTextEdit *used = styled ? tab->withRTFTextView() : tab->withPlainTextView();
        QTextEdit *other = styled ? tab->withPlainTextView() : tab->withRTFTextView();
        used->setPlainText(QStringLiteral("ab"));
        QTextCursor caret = used->textCursor();
        // A caret between a and b shows where insertion lands.
        caret.setPosition(1);
        used->setTextCursor(caret);

        QToolButton *insert = Controls::named<QToolButton>(m_window.get(), "insertButton");
        Controls::named<QAction>(insert, "cursorMenuItem")->trigger();
        itemTitled(Controls::named<QMenu>(insert, "dateTimeMenu"), QStringLiteral("Year"))->trigger();
        // Cursor and then Year insert %| and %Y at the caret, which moves past each insert, giving
        // a%|%Yb.
        QCOMPARE(used->toPlainText(), QStringLiteral("a%|%Yb"));
        QVERIFY(other->toPlainText().isEmpty());
    }

    void listedShortcutInsertsItsReference()
    {
        // The ampersands in the names must reach the inserted reference unchanged, as ;g&m.
        ShortcutNode::Ptr group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("G&H", 0, {}));
        group->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";g&m", QStringLiteral("x"))));
        MDict::instance().setMyShortcuts({ group });
        QToolButton *insert = Controls::named<QToolButton>(m_window.get(), "insertButton");
        // The snippets submenu is expected to be filled when autoPrintMenu is about to show, so
        // that signal is emitted by hand first.
        emit Controls::named<QMenu>(insert, "autoPrintMenu")->aboutToShow();
        // The snippets menu's first action opens the group's submenu, and that submenu's first
        // action is the shortcut.
        QMenu *groupMenu = Controls::named<QMenu>(insert, "snippetsMenu")->actions().first()->menu();
        groupMenu->actions().first()->trigger();
        QCOMPARE(
            m_window->shortcutsTab()->withPlainTextView()->toPlainText(), QStringLiteral("%shortcut:;g&m%"));
    }

    void filterKeepsWhatContainsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expansion");
        QTest::addColumn<bool>("kept");
        // Tag 1 matches either field, 2 only the name, 3 only the expansion, and 4 requires both.
        // Matching ignores case and diacritics, and empty text keeps everything.
        QTest::newRow("1 by name") << "MoRn" << 1 << "gmorning"
                                   << "Hello" << true;
        QTest::newRow("1 by expansion") << "MoRn" << 1 << "gm"
                                        << "Good morning" << true;
        QTest::newRow("1 in neither") << "MoRn" << 1 << "gm"
                                      << "Hello" << false;
        QTest::newRow("2 only the name") << "morn" << 2 << "gm"
                                         << "Good morning" << false;
        QTest::newRow("3 only the expansion") << "gm" << 3 << "gm"
                                              << "Good morning" << false;
        QTest::newRow("3 in the expansion") << "GOOD" << 3 << "gm"
                                            << "Good morning" << true;
        QTest::newRow("4 needs both") << "m" << 4 << "gm"
                                      << "Good morning" << true;
        QTest::newRow("4 one is not enough") << "morn" << 4 << "gm"
                                             << "Good morning" << false;
        QTest::newRow("diacritics ignored") << QString("é") << 1 << "E"
                                            << "" << true;
        QTest::newRow("empty text keeps all") << "" << 4 << "gm"
                                              << "x" << true;
    }

    void filterKeepsWhatContainsTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, tag);
        QFETCH(QString, name);
        QFETCH(QString, expansion);
        QFETCH(bool, kept);
        auto *search = Controls::named<ShortcutSearchField>(m_window.get(), "shortcutSearchField");
        search->setFilterTag(tag);
        search->searchField()->setText(text);
        // A predicate must exist once text is set, even when the text is empty.
        QVERIFY(MDict::predicate());
        QCOMPARE(accepts(name, expansion), kept);
    }

    void choosingAFilterAppliesItAndChecksItAlone()
    {
        auto *search = Controls::named<ShortcutSearchField>(m_window.get(), "shortcutSearchField");
        search->searchField()->setText(QStringLiteral("morn"));
        Controls::named<QAction>(search, "nameAndExpansionFilter")->trigger();
        QCOMPARE(search->filterTag(), 4);
        // Triggering the fourth filter action sets tag 4 and replaces the predicate with one equal
        // to predicateFor("morn", 4).
        QCOMPARE(*MDict::predicate(), ShortcutSearchField::predicateFor(QStringLiteral("morn"), 4));
        QList<bool> checks;
        for (const QAction *filter : Controls::named<QMenu>(search, "filtersMenu")->actions())
            checks << filter->isChecked();
        // The filter actions behave as a single choice: only the one triggered stays checked.
        QCOMPARE(checks, (QList<bool> { false, false, false, true }));
        search->searchField()->clear();
        // Clearing the text leaves a predicate that filters nothing.
        QVERIFY(MDict::predicate()->isNoFilter());
    }

    void tabShowsTheToolsWhereTheyApply_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("appsShown");
        // Button id 0 hides the application table, while ids 1 and 2 show it.
        QTest::newRow("all applications") << 0 << false;
        QTest::newRow("all but") << 1 << true;
        QTest::newRow("only") << 2 << true;
    }

    void tabShowsTheToolsWhereTheyApply()
    {
        QFETCH(int, rule);
        QFETCH(bool, appsShown);
        ShortcutsTabPage *tab = m_window->shortcutsTab();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // isVisible is only true on the current page of a shown window, so the window is exposed
        // and the group view made current first.
        tab->panels()->setCurrentWidget(tab->groupView());
        tab->appStatusButtons()->button(rule)->setChecked(true);
        QCOMPARE(tab->appTable()->isVisible(), appsShown);

        tab->panels()->setCurrentWidget(tab->shortcutView());
        tab->ptRadioBtn()->setChecked(true);
        auto *fontToolbar = Controls::named<MyFontManager>(tab, "fontToolbar");
        QVERIFY(!fontToolbar->isVisible());
        tab->rtfRadioBtn()->setChecked(true);
        // The font toolbar appears only while the styled editor is chosen.
        QVERIFY(fontToolbar->isVisible());
        QCOMPARE(tab->findChild<QLabel *>("shortcutTitle")->text(), QStringLiteral("Shortcut:"));
        QVERIFY(qobject_cast<LargeToolTipCell *>(tab->shortcutsTable()->itemDelegate()));
        QTest::mouseClick(Controls::named<QToolButton>(tab, "emojiButton"), Qt::LeftButton);
        // One click on the tab's emoji button records one palette opening.
        QCOMPARE(m_palette->openings(), 1);
    }

    void emojiOpensTheCharacterMap()
    {
        // After connectEngine, the palette opens both from the button and from the engine's
        // emojiPaletteRequested signal, two openings in all.
        ZimroAppDelegate::connectEngine(*m_engine, *m_window);
        QTest::mouseClick(Controls::named<QToolButton>(m_window.get(), "emojiButton"), Qt::LeftButton);
        emit m_engine->emojiPaletteRequested();
        QCOMPARE(m_palette->openings(), 2);
        QVERIFY(m_fakes->alerts->shown().isEmpty());
    }

    void withoutACharacterMapAnAlertSaysWhatToInstall()
    {
        m_palette->setInstalled(false);
        // ignoreMessage both requires the warning and keeps it from failing the test. The click
        // must then show exactly one alert naming what to install.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("none is installed"));
        QTest::mouseClick(Controls::named<QToolButton>(m_window.get(), "emojiButton"), Qt::LeftButton);
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().first().title, QStringLiteral("Permission ERROR"));
        QVERIFY(m_fakes->alerts->shown().first().text.contains(QStringLiteral("gnome-characters")));
    }
};

TALLOWFEN_TEST_MAIN(ShortcutEditorTest)
#include "tst_shortcuteditor.moc"
