/*
 * Tests for ShortcutsMenuController. Its status menu holds fixed items followed by one submenu per
 * shortcut group. Each shortcut's title is made of a label, an abbreviation and an expansion,
 * chosen by three settings and cut to a shared length. init makes "Mail" the front application, so
 * group rules that include or exclude applications can be checked. Picks are caught by a callback
 * that appends to m_picks. One test builds a full MKMainController to check how the status menu
 * toggles and refills the Shortcuts entry as it opens.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "TestPalettes.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/SettingsEngineEnvironment.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/shell/MKMainController.h"
#include "ui/statusitem/StatusItemControl.h"
#include "ui/widgets/MenuTitleStyle.h"
#include "ui/widgets/ShortcutsMenuController.h"

#include <QMenu>

namespace {

ShortcutNode::Ptr shortcut(
    const QString &name, const PlainOrStyledText &expansion, const std::optional<QString> &label = QString())
{
    auto data = ShortcutTreeNode::nodeDataShortcut(name, expansion);
    data->setLabel(label);
    return ShortcutNode::create(data);
}

ShortcutNode::Ptr group(
    const QString &name, const ShortcutNodeList &children, qint64 rule = 0, const QStringList &apps = {})
{
    ShortcutNode::Ptr node = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, rule, apps));
    for (const ShortcutNode::Ptr &child : children)
        node->appendChild(child);
    return node;
}

QStringList titles(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *item : menu.actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

} // namespace

class ShortcutsMenuControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<ShortcutsMenuController> m_controller;
    // Every pick handed to the callback, in order. Tests check its size to tell a pick from an
    // ignored trigger.
    QList<std::optional<PlainOrStyledText>> m_picks;

    ShortcutsMenuController &controller() { return *m_controller; }

    void showParts(bool name, bool abbreviation, bool expansion)
    {
        // The name check switches the label part and the shortcut check the abbreviation part,
        // going by the title parts the tests expect.
        MSettings::instance().setIsShowNameCheck(name);
        MSettings::instance().setIsShowShortcutCheck(abbreviation);
        MSettings::instance().setIsShowExpansionCheck(expansion);
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        ActiveApplication mail;
        mail.name = QStringLiteral("Mail");
        // Makes Mail the front application, the application that group rules are checked against.
        m_fakes->workspace->setActiveApplication(mail);
        m_picks.clear();
        m_controller = std::make_unique<ShortcutsMenuController>();
        controller().setMenuPick([this](const std::optional<PlainOrStyledText> &text) { m_picks << text; });
        showParts(true, true, true);
    }

    void cleanup()
    {
        m_controller.reset();
        m_fakes.reset();
    }

    void statusTitleShowsTheChosenPartsCut_data()
    {
        QTest::addColumn<bool>("showName");
        QTest::addColumn<bool>("showAbbreviation");
        QTest::addColumn<bool>("showExpansion");
        // A null variant becomes nullopt, which leaves the first part empty instead of a single
        // space.
        QTest::addColumn<QVariant>("label"); // a null variant is no label
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expansion");
        QTest::addColumn<QStringList>("parts");
        const QString sixty(60, u'L');
        const QString smile = QStringLiteral("\U0001F600");
        // With the name off, the first part is a single space. The expansion's line feed becomes a
        // space.
        QTest::newRow("name off: a leading space, the expansion on one line")
            << false << true << true << QVariant("Me") << "sig"
            << "Best regards\nAnna" << QStringList { " ", "sig", " Best regards Anna" };
        QTest::newRow("a label of 60 is cut to 50, the rest follows uncut")
            << true << true << true << QVariant(sixty) << "sig"
            << "Thanks" << QStringList { sixty.left(50) + ' ', "sig", " Thanks" };
        // 30 label characters plus 20 of the abbreviation make 50, so the abbreviation loses its
        // last 10 characters.
        QTest::newRow("label and abbreviation past 50 cut the abbreviation")
            << true << true << true << QVariant(QString(30, u'L')) << QString(30, u'a') << "x"
            << QStringList { QString(30, u'L') + ' ', QString(20, u'a'), " x" };
        // 20 + 10 leaves 20 of the 50 for the expansion, so 40 'e's become 20.
        QTest::newRow("the expansion is cut to what is left")
            << true << true << true << QVariant(QString(20, u'L')) << QString(10, u'a') << QString(40, u'e')
            << QStringList { QString(20, u'L') + ' ', QString(10, u'a'), ' ' + QString(20, u'e') };
        QTest::newRow("no label leaves the label out") << true << true << true << QVariant() << "sig"
                                                       << "Thanks" << QStringList { "", "sig", " Thanks" };
        // Each tab and line feed becomes a space, but the expected title keeps two spaces between
        // c and d for the run of three line feeds.
        QTest::newRow("tabs and line feeds become single spaces")
            << false << false << true << QVariant() << "t"
            << "a\tb\n\nc\n\n\nd" << QStringList { " ", "", " a b c  d" };
        // 50 UTF-16 units would end halfway through the emoji, so the abbreviation stops at the 49
        // 'a's.
        QTest::newRow("a cut never splits a surrogate pair")
            << false << true << false << QVariant() << QString(49, u'a') + smile << ""
            << QStringList { " ", QString(49, u'a'), " " };
    }

    void statusTitleShowsTheChosenPartsCut()
    {
        QFETCH(bool, showName);
        QFETCH(bool, showAbbreviation);
        QFETCH(bool, showExpansion);
        QFETCH(QVariant, label);
        QFETCH(QString, name);
        QFETCH(QString, expansion);
        QFETCH(QStringList, parts);
        showParts(showName, showAbbreviation, showExpansion);
        const std::optional<QString> shownLabel
            = label.isNull() ? std::nullopt : std::optional(label.toString());
        MDict::instance().setMyShortcuts({ group("G", { shortcut(name, expansion, shownLabel) }) });
        QMenu menu;
        controller().createShortcutsStatusMenu(&menu);
        const QAction *item
            = menu.actions().at(ShortcutsMenuController::FixedItems)->menu()->actions().first();
        QCOMPARE(item->property(MenuTitleStyle::TitlePartsProperty).toStringList(), parts);
        // The item text is the plain join of the parts, with nothing added between them.
        QCOMPARE(item->text(), parts.join(QString()));
    }

    void statusMenuStartsWithItsFixedItems()
    {
        MDict::instance().setMyShortcuts(
            { group("R&D", { shortcut("a\tb", QStringLiteral("x")) }), group("Other", {}) });
        QMenu menu;
        controller().createShortcutsStatusMenu(&menu);
        QCOMPARE(
            titles(menu), (QStringList { "Manager...", "-", "Import from Zimro", "-", "R&&D", "Other" }));
        QVERIFY(!menu.actions().at(2)->isEnabled()); // no earlier dictionary file
        // Each group entry carries its group's index as data.
        QCOMPARE(menu.actions().at(4)->data(), QVariant(0));
        QCOMPARE(menu.actions().at(5)->data(), QVariant(1));
        // The title " a b x" is an empty label's space, "a b" with the tab turned into a space,
        // then " x".
        QCOMPARE(titles(*menu.actions().at(4)->menu()), QStringList { " a b x" });
    }

    void groupClosedToTheFrontApplicationIsDisabled_data()
    {
        QTest::addColumn<qint64>("rule");
        QTest::addColumn<QStringList>("apps");
        QTest::addColumn<bool>("enabled");
        // Rule 0 allows every application, rule 2 only the listed ones, and rule 1 all but the
        // listed ones. The entry is enabled only when Mail is allowed.
        QTest::newRow("all applications") << qint64(0) << QStringList() << true;
        QTest::newRow("only another") << qint64(2) << QStringList { "Editor" } << false;
        QTest::newRow("all but the front one") << qint64(1) << QStringList { "Mail" } << false;
        QTest::newRow("only the front one") << qint64(2) << QStringList { "Mail" } << true;
    }

    void groupClosedToTheFrontApplicationIsDisabled()
    {
        QFETCH(qint64, rule);
        QFETCH(QStringList, apps);
        QFETCH(bool, enabled);
        MDict::instance().setMyShortcuts(
            { group("G", { shortcut("sig", QStringLiteral("x")) }, rule, apps) });
        QMenu menu;
        controller().createShortcutsStatusMenu(&menu);
        QAction *groupItem = menu.actions().at(ShortcutsMenuController::FixedItems);
        QCOMPARE(groupItem->isEnabled(), enabled);
        // A disabled group entry still carries its submenu with the shortcut in it.
        QCOMPARE(groupItem->menu()->actions().size(), 1);
    }

    void switchedOffTheStatusMenuIsEmptyAndTheInsertListFull()
    {
        MDict::instance().setMyShortcuts({ group("G", { shortcut("sig", QStringLiteral("x")) }) });
        // true is the off state. The status menu is cleared even of an item added before the fill.
        IOSMenuSettingsHolder::commonHolder().setIsShortcutActive(true);
        QMenu status;
        status.addAction(QStringLiteral("left over"));
        controller().createShortcutsStatusMenu(&status);
        QVERIFY(status.actions().isEmpty());
        QMenu insert;
        // The popup list is filled regardless of the switch and has no fixed items, only the
        // groups.
        controller().createShortcutsPopupMenu(&insert, [](QAction *) {});
        QCOMPARE(titles(insert), QStringList { "G" });
        QCOMPARE(titles(*insert.actions().first()->menu()), QStringList { "sig" });
    }

    void pickHandsTheExpansionOfThatVeryShortcut()
    {
        const ShortcutNode::Ptr first = shortcut("one", QStringLiteral("First"));
        const ShortcutNode::Ptr second = shortcut("two", QStringLiteral("Second %d"));
        MDict::instance().setMyShortcuts({ group("G", { first, second }) });
        QMenu menu;
        controller().createShortcutsStatusMenu(&menu);
        QMenu *shortcuts = menu.actions().at(ShortcutsMenuController::FixedItems)->menu();
        QAction *secondItem = shortcuts->actions().at(1);

        // The tree changes after the menu was built: the picked item still means its own shortcut.
        MDict::instance().removeNode(first);
        secondItem->trigger();
        QCOMPARE(m_picks.size(), 1);
        QCOMPARE(m_picks.first(), std::optional<PlainOrStyledText>(QStringLiteral("Second %d")));

        MDict::instance().removeNode(second);
        secondItem->trigger();
        // Once its own shortcut is gone, the item's trigger hands nothing over.
        QCOMPARE(m_picks.size(), 1);
    }

    void rebuildingDropsTheLastOpeningsSubmenus()
    {
        MDict::instance().setMyShortcuts({ group("G", { shortcut("sig", QStringLiteral("x")) }) });
        QMenu menu;
        controller().createShortcutsStatusMenu(&menu);
        controller().createShortcutsStatusMenu(&menu);
        // Only direct children are counted, so the second build must have dropped the first
        // build's group submenu.
        QCOMPARE(menu.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    }

    void statusMenuTogglesShortcutsAndFillsItsEntryAsItOpens()
    {
        MDict::instance().setMyShortcuts({ group("G", { shortcut("sig", QStringLiteral("x")) }) });
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController window(engine, backups.service);
        QMenu *status = window.statusItem()->menu();
        QAction *entry = status->findChild<QAction *>(StatusItemControl::ShortcutsEntry);
        QAction *enabled = status->findChild<QAction *>(ShortcutsMenuController::EnabledEntry);
        QCOMPARE(status->actions().first(), entry);
        QVERIFY(enabled && status->actions().contains(enabled) && enabled->isCheckable());

        // Opening the status menu syncs the check state and fills the Shortcuts entry with the
        // fixed items and the groups.
        emit status->aboutToShow();
        QVERIFY(enabled->isChecked());
        QCOMPARE(titles(*entry->menu()).mid(ShortcutsMenuController::FixedItems), QStringList { "G" });

        // Toggling sets isShortcutActive(), which is the off state, and hides the entry. The next
        // opening leaves its submenu empty.
        enabled->trigger();
        QVERIFY(IOSMenuSettingsHolder::commonHolder().isShortcutActive());
        QVERIFY(!entry->isVisible());
        emit status->aboutToShow();
        QVERIFY(!enabled->isChecked());
        QVERIFY(entry->menu()->actions().isEmpty());

        enabled->trigger();
        QVERIFY(IOSMenuSettingsHolder::commonHolder().shortcutsEnabled());
        QVERIFY(entry->isVisible());
    }

    void titlePartsAreDrawnInTheirColours()
    {
        showParts(true, true, true);
        MDict::instance().setMyShortcuts({ group(
            "G", { shortcut("sigsigsig", QStringLiteral("xxxxxxxx"), QStringLiteral("LLLLLLLL")) }) });
        QMenu menu;
        controller().createShortcutsStatusMenu(&menu);
        QMenu *shortcuts = menu.actions().at(ShortcutsMenuController::FixedItems)->menu();
        // A fixed palette makes the grabbed pixels predictable, so only the part colours can
        // produce blue or green.
        shortcuts->setPalette(
            QPalette(Qt::black, Qt::white, Qt::white, Qt::black, Qt::gray, Qt::black, Qt::white));
        const QImage image = shortcuts->grab().toImage();
        const auto shows = [&image](const std::function<bool(const QColor &)> &like) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (like(image.pixelColor(x, y)))
                        return true;
            return false;
        };
        // A bluish pixel comes from the label part and a greenish one from the abbreviation part,
        // matching the light colours checked below.
        QVERIFY(shows([](const QColor &c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; }));
        QVERIFY(shows([](const QColor &c) { return c.green() > 70 && c.red() < 40 && c.blue() < 40; }));
    }

    void darkPaletteLightensTheColours()
    {
        const QPalette light = TestPalettes::light();
        const QPalette dark = TestPalettes::dark();
        QMenu menu;
        controller().createShortcutsStatusMenu(&menu);
        const auto *style = qobject_cast<const MenuTitleStyle *>(menu.style());
        QVERIFY(style);
        const QList<QColor> lightColors = style->partColors(light);
        const QList<QColor> darkColors = style->partColors(dark);
        // In the light palette the label is blue, the abbreviation dark green and the expansion
        // gray. Each colour is lighter in the dark palette.
        QCOMPARE(lightColors, (QList<QColor> { Qt::blue, Qt::darkGreen, Qt::gray }));
        for (int i = 0; i < 3; ++i)
            QVERIFY(darkColors.at(i).lightness() > lightColors.at(i).lightness());
    }
};

TALLOWFEN_TEST_MAIN(ShortcutsMenuControllerTest)
#include "tst_shortcutsmenucontroller.moc"
