/*
 * Tests for a controller that fills a QMenu from the clipboard history. The menu starts with six
 * fixed management items. Clip items follow, titled with a ";N" code and a shortened text. What a
 * pick does depends on the modifier keys held at that moment. A second fill,
 * fillClipsMenuForStatusBar, builds a shorter edge list. init gives each test a fresh AppFakes,
 * menu and controller, and the controller reads the held keys through a lambda over m_held. Each
 * test builds its history through the shared StorageRegistry before filling the menu, because a
 * fill reads the history only at the moment it is called.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "TestPalettes.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"
#include "ui/statusitem/ClipsSubmenuController.h"
#include "ui/widgets/MenuTitleStyle.h"

#include <QMenu>
#include <QSignalSpy>

class ClipsSubmenuControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<QMenu> m_menu;
    // The keys the controller sees as held. The lambda set in init reads this at trigger time, so
    // a test may change it after the menu is filled.
    Qt::KeyboardModifiers m_held;

    std::unique_ptr<ClipsSubmenuController> m_controller;

    ClipsSubmenuController &controller() const { return *m_controller; }

    // The history with the texts copied in order: the last is the newest.
    static StringStoragePtr historyOf(const QList<StyledText> &texts)
    {
        // Texts are inserted in list order, so the last text in the list ends up as the newest
        // clip and as the first clip item.
        const StringStoragePtr history = StorageRegistry::sharedRegistry().createStorageWithName(
            StorageRegistry::HistoryName, StringStorage::ClippingsType);
        for (const StyledText &text : texts)
            history->insertStringData(*StyledItem::archivedText(text), QVariantList { "text/plain" });
        return history;
    }

    static QList<StyledText> numbered(int count)
    {
        QList<StyledText> texts;
        for (int i = 0; i < count; ++i)
            texts << StyledText(QStringLiteral("clip %1 with a tail that goes on").arg(i, 2, 10, QChar('0')));
        return texts;
    }

    static StyledText boldText(const QString &text)
    {
        TextAttributes bold;
        bold.bold = true;
        return StyledText(text, bold);
    }

    // The titles of the clip items, after the fixed items when the menu has them.
    QStringList clipTitles() const
    {
        QStringList titles;
        for (QAction *item : m_menu->actions()) {
            // The helpers tell clip items from fixed items and separators by checking for valid
            // data(). Only clip items are expected to carry data.
            if (item->data().isValid())
                titles << item->text();
        }
        return titles;
    }

    QAction *clipItem(int index) const
    {
        QList<QAction *> items;
        for (QAction *item : m_menu->actions()) {
            if (item->data().isValid())
                items << item;
        }
        // QList::value returns nullptr for an index past the end, so a missing item shows up as a
        // null pointer rather than an out-of-range access.
        return items.value(index);
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_menu = std::make_unique<QMenu>();
        m_held = Qt::NoModifier;
        m_controller = std::make_unique<ClipsSubmenuController>();
        controller().setModifiers([this] { return m_held; });
    }

    void cleanup()
    {
        // Teardown runs in reverse of init order, so the fakes outlive the menu and controller
        // that were created after them.
        m_menu.reset();
        m_controller.reset();
        m_fakes.reset();
    }

    void theSubmenuListsTheNewestClipsWithShortTitles()
    {
        // With 30 clips, 10 shown and a length of 20, item i shows clip 29 - i. Item 0 shows ";0
        // clip 29 with a tail ", which is the code, a space and the first 20 characters of the
        // text.
        historyOf(numbered(30));
        MSettings::instance().setClipsDisplayed(10);
        MSettings::instance().setClipsLength(20);
        controller().fillClipsMenu(m_menu.get());
        QStringList fixed;
        for (QAction *item : m_menu->actions().mid(0, 6))
            fixed << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(fixed, QStringList({ "Manager...", "Delete all", "Search...", "-", "Clips History", "-" }));
        // Delete all is enabled because the history is not empty. The last test checks the empty
        // case.
        QVERIFY(m_menu->actions().at(1)->isEnabled());
        QStringList expected;
        for (int i = 0; i < 10; ++i)
            expected << QStringLiteral(";%1 clip %2 with a tail ").arg(i).arg(29 - i);
        QCOMPARE(clipTitles(), expected);
    }

    void aClipTitle_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("lines and tabs as single spaces") << ";1"
                                                         << "a\nb\tc\n\td"
                                                         << ";1 a b c d";
        // The 47 x's are what is left of 50 after the three-character code ";12". The space
        // between code and text is not counted.
        QTest::newRow("3 + 1 + 47") << ";12" << QString(60, 'x') << ";12 " + QString(47, 'x');
        // A code longer than 50 is cut to 50 characters, but the text is still appended whole.
        QTest::newRow("a long code is cut, the text kept")
            << QString(55, 'c') << "text" << QString(50, 'c') + " text";
        // U+1F600 takes two UTF-16 units. A cut falling between them drops the whole character
        // instead of leaving half of a pair.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("no half character") << ";1" << QString(47, 'x') + emoji + "y"
                                           << ";1 " + QString(47, 'x');
    }

    void aClipTitle()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, title);
        const QStringList parts = ClipsSubmenuController::atrStringWithShortcut(code, text);
        QCOMPARE(parts.join(QString()), title);
        // The first part is always the code, cut to TitleLength. The rows above show TitleLength
        // is 50, since a 55-character code comes back as 50 characters.
        QCOMPARE(parts.at(0), code.left(ClipsSubmenuController::TitleLength));
    }

    // The code black and the text gray, both lighter in a dark palette; the item's text stays the title.
    void clipItemsAreDrawnInTheirColours()
    {
        historyOf({ StyledText("a & b") });
        controller().fillClipsMenuForStatusBar(m_menu.get());
        QAction *item = clipItem(0);
        // The title parts keep the raw text "a & b". The leading space belongs to the text part,
        // not to the code.
        QCOMPARE(item->property(MenuTitleStyle::TitlePartsProperty).toStringList(),
            QStringList({ ";0", " a & b" }));
        // The item text doubles the ampersand so that QMenu shows a literal "&" instead of taking
        // "b" as a keyboard mnemonic.
        QCOMPARE(item->text(), QString(";0 a && b")); // no mnemonic
        // Filling the menu gives it a MenuTitleStyle, which draws each title part in its own
        // colour.
        const auto *style = qobject_cast<const MenuTitleStyle *>(m_menu->style());
        QVERIFY(style);
        const QPalette light = TestPalettes::light();
        const QPalette dark = TestPalettes::dark();
        const QList<QColor> lightColors = style->partColors(light);
        QCOMPARE(lightColors, (QList<QColor> { Qt::black, Qt::gray }));
        const QList<QColor> darkColors = style->partColors(dark);
        for (int i = 0; i < 2; ++i)
            QVERIFY(darkColors.at(i).lightness() > lightColors.at(i).lightness());
    }

    void aPickDependsOnTheHeldKeys_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("styled");
        // Held Meta (Super) removes the clip and wins over Alt. Alt or Shift paste plain text. No
        // key or Ctrl pastes with styling.
        QTest::newRow("plain pick: styled paste") << int(Qt::NoModifier) << false << true;
        QTest::newRow("Alt: plain paste") << int(Qt::AltModifier) << false << false;
        QTest::newRow("Shift: plain paste") << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("Super: removed") << int(Qt::MetaModifier) << true << false;
        QTest::newRow("Super wins over Alt") << int(Qt::MetaModifier | Qt::AltModifier) << true << false;
        QTest::newRow("Ctrl: styled paste") << int(Qt::ControlModifier) << false << true;
    }

    void aPickDependsOnTheHeldKeys()
    {
        QFETCH(int, held);
        QFETCH(bool, removed);
        QFETCH(bool, styled);
        // Both clips are bold, so a styled paste can be told apart by its attributes. Item 0 is
        // "newest".
        const StringStoragePtr history = historyOf({ boldText("older"), boldText("newest") });
        MSettings::instance().setClipsDisplayed(5);
        MSettings::instance().setClipsLength(20);
        controller().fillClipsMenu(m_menu.get());
        QSignalSpy pasted(&controller(), &ClipsSubmenuController::pasteRequested);
        m_held = Qt::KeyboardModifiers(held);
        clipItem(0)->trigger();
        // A removal drops the history from 2 clips to 1 and emits no paste. Every other pick keeps
        // both clips and pastes exactly once.
        QCOMPARE(history->storageDescription().size(), removed ? 1 : 2);
        QCOMPARE(pasted.size(), removed ? 0 : 1);
        if (removed)
            return;
        // After a pick the item has the pick tooltip, and the menu's tooltips are switched on.
        QCOMPARE(clipItem(0)->toolTip(), ClipsSubmenuController::PickToolTip);
        QVERIFY(m_menu->toolTipsVisible());
        const auto text = pasted.at(0).at(0).value<PlainOrStyledText>();
        QCOMPARE(text.string(), QString("newest"));
        QCOMPARE(text.isStyled(), styled);
        if (styled)
            QVERIFY(text.styled()->attributesAt(0).bold);
    }

    void theEdgeListShowsClipsAlsoWhileClipsAreOff()
    {
        historyOf(numbered(8));
        MSettings::instance().setClipsDisplayed(10);
        MSettings::instance().setClipsListDisplayed(5);
        MSettings::instance().setClipsListWidth(6);
        // setIsClipActive(true) is the off state here, so fillClipsMenu leaves the menu empty
        // while the edge list below is still filled.
        IOSMenuSettingsHolder::commonHolder().setIsClipActive(true);
        controller().fillClipsMenu(m_menu.get());
        QVERIFY(m_menu->actions().isEmpty());

        controller().fillClipsMenuForStatusBar(m_menu.get());
        // Five clips are shown, cut to width 6. The newest clips are 07 down to 03, so each "clip
        // 0N …" is cut to "clip 0".
        QCOMPARE(
            clipTitles(), QStringList({ ";0 clip 0", ";1 clip 0", ";2 clip 0", ";3 clip 0", ";4 clip 0" }));
        QSignalSpy pasted(&controller(), &ClipsSubmenuController::pasteRequested);
        // In the edge list Meta does not remove a clip. Item 1 (clip 06) is pasted as usual.
        m_held = Qt::MetaModifier; // changes nothing here
        clipItem(1)->trigger();
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(pasted.at(0).at(0).value<PlainOrStyledText>().string(),
            QString("clip 06 with a tail that goes on"));
    }

    void anItemWhoseClipHasGoneDoesNothing_data()
    {
        QTest::addColumn<bool>("edgeList");
        QTest::newRow("submenu") << false;
        QTest::newRow("edge list") << true;
    }

    void anItemWhoseClipHasGoneDoesNothing()
    {
        QFETCH(bool, edgeList);
        const StringStoragePtr history = historyOf(numbered(3));
        MSettings::instance().setClipsDisplayed(3);
        MSettings::instance().setClipsListDisplayed(3);
        if (edgeList)
            controller().fillClipsMenuForStatusBar(m_menu.get());
        else
            controller().fillClipsMenu(m_menu.get());
        // The clip behind item 0 is removed after the menu was built, which leaves 2 clips.
        history->removePastedClip(0);
        QSignalSpy pasted(&controller(), &ClipsSubmenuController::pasteRequested);
        m_held = Qt::MetaModifier;
        clipItem(0)->trigger();
        m_held = Qt::NoModifier;
        clipItem(0)->trigger();
        QCOMPARE(pasted.size(), 0);
        // The Meta trigger removed nothing more and neither trigger pasted. An item whose clip is
        // gone is ignored in both menus.
        QCOMPARE(history->storageDescription().size(), 2);
    }

    void deleteAllEmptiesTheHistoryAndIsOffWhileItIsEmpty()
    {
        const StringStoragePtr history = historyOf(numbered(2));
        controller().fillClipsMenu(m_menu.get());
        QAction *deleteAll = m_menu->actions().at(1);
        QVERIFY(deleteAll->isEnabled());
        QSignalSpy deleted(&controller(), &ClipsSubmenuController::clipsDeleted);
        deleteAll->trigger();
        QVERIFY(history->storageDescription().isEmpty());
        QCOMPARE(deleted.size(), 1);
        // Refilled after the history was emptied, Delete all is disabled.
        controller().fillClipsMenu(m_menu.get());
        QVERIFY(!m_menu->actions().at(1)->isEnabled());
    }

    void theManagementEntriesAskForTheClipsTab()
    {
        controller().fillClipsMenu(m_menu.get());
        QSignalSpy tab(&controller(), &ClipsSubmenuController::clipsTabRequested);
        QSignalSpy search(&controller(), &ClipsSubmenuController::clipsSearchRequested);
        m_menu->actions().at(0)->trigger();
        m_menu->actions().at(4)->trigger();
        // Manager... (0) and Clips History (4) both emit clipsTabRequested. Search... (2) emits
        // clipsSearchRequested.
        m_menu->actions().at(2)->trigger();
        QCOMPARE(tab.size(), 2);
        QCOMPARE(search.size(), 1);
        QCOMPARE(m_menu->actions().size(), 6); // no history yet: no clips
    }
};

TALLOWFEN_TEST_MAIN(ClipsSubmenuControllerTest)
#include "tst_clipssubmenucontroller.moc"
