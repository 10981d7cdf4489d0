/*
 * Tests the data held by shortcut tree nodes. It covers what the group and shortcut factories set,
 * how new nodes take the insert-space setting from MSettings, and how the app status is cut to 32
 * bits. It also covers the order of selected apps, how the styled flag turns the expansion between
 * plain and styled text, and how nodes compare for sorting. Each test starts on fresh AppFakes.
 * Data-driven tests pair a _data function, which declares the columns and rows, with a test that
 * fetches them by name.
 */
#include "AppFakes.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "model/MSettings.h"
#include "model/ShortcutTreeNode.h"
#include "platform/fake/FakeKeyValueStore.h"

// Lets the optional expansion travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(std::optional<PlainOrStyledText>)

class ShortcutTreeNodeTest : public QObject
{
    Q_OBJECT

    using Expansion = std::optional<PlainOrStyledText>;

    // Made anew in init() and dropped in cleanup(), so each test starts on fresh fakes.
    std::unique_ptr<AppFakes> m_fakes;

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void factories_data()
    {
        QTest::addColumn<bool>("insertSpace");
        QTest::addColumn<bool>("group");
        QTest::addColumn<Expansion>("expansion");
        QTest::addColumn<bool>("flag");
        QTest::newRow("plain shortcut") << true << false << Expansion(QString("hello")) << false;
        // Only the styled expansion sets the flag: a node's flag is expected to follow whether the
        // expansion it was given is styled.
        QTest::newRow("styled shortcut") << false << false << Expansion(StyledSamples::bold("hello")) << true;
        QTest::newRow("shortcut without expansion") << true << false << Expansion() << false;
        QTest::newRow("group") << false << true << Expansion() << false;
    }

    void factories()
    {
        QFETCH(bool, insertSpace);
        QFETCH(bool, group);
        QFETCH(Expansion, expansion);
        MSettings::instance().setIsInsertSpace(insertSpace);
        // The group factory gets status 2 and one selected app; the shortcut factory takes no
        // status, so its status is expected as 0.
        const auto node = group ? ShortcutTreeNode::nodeDataGroup("Work", 2, { "Mail" })
                                : ShortcutTreeNode::nodeDataShortcut("sig", expansion);
        QCOMPARE(node->isContainer(), group);
        QVERIFY(node->isSelectable());
        QVERIFY(node->isExpandable());
        QCOMPARE(node->statusApp(), std::optional<qint32>(group ? 2 : 0));
        QCOMPARE(node->expansion(), expansion);
        QTEST(node->flag(), "flag");
        QCOMPARE(node->shouldInsertSpace(), insertSpace);
        // Both factories leave the label present but empty, not absent.
        QCOMPARE(node->label(), std::optional<QString>(""));
        QCOMPARE(node->selectedApps(), group ? QStringList { "Mail" } : QStringList {});
    }

    void plainInitMakesAnUntitledGroup()
    {
        MSettings::instance().setIsInsertSpace(false);
        // A node made without a factory is an untitled container with no status and no expansion.
        ShortcutTreeNode node;
        QCOMPARE(node.name(), QString("Untitled"));
        QVERIFY(node.isContainer());
        QVERIFY(!node.statusApp());
        QVERIFY(!node.expansion());
        QVERIFY(!node.shouldInsertSpace());
        QCOMPARE(node.label(), std::optional<QString>(""));
    }

    // Before the settings are loaded, nodes start from the setting's default; then from the loaded value,
    // as it is changed.
    void newNodesTakeTheInsertSpaceSetting()
    {
        // No setting has been written yet, so the default applies, which this expects to be on.
        QVERIFY(ShortcutTreeNode::nodeDataShortcut("a", QString("x"))->shouldInsertSpace());
        // Writing to the fake store is enough for MSettings to report the new value on its next
        // read.
        m_fakes->store->setValue("InsertSpace", false);
        QVERIFY(!MSettings::instance().isInsertSpace());
        QVERIFY(!ShortcutTreeNode::nodeDataShortcut("b", QString("x"))->shouldInsertSpace());
        MSettings::instance().setIsInsertSpace(true);
        // Groups take the setting too, once it is changed through MSettings.
        QVERIFY(ShortcutTreeNode::nodeDataGroup("g", 0, {})->shouldInsertSpace());
    }

    void statusKeepsLow32Bits_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint32>("kept");
        QTest::newRow("small") << qint64(1) << 1;
        QTest::newRow("negative") << qint64(-1) << -1;
        // 1 shifted left by 32, plus 2: the upper bits are dropped and 2 is kept.
        QTest::newRow("wide") << (qint64(1) << 32) + 2 << 2;
    }

    void statusKeepsLow32Bits()
    {
        QFETCH(qint64, status);
        // The status reads back as 32 bits, so only the low 32 bits survive, and -1 stays -1.
        QTEST(*ShortcutTreeNode::nodeDataGroup("g", status, {})->statusApp(), "kept");
    }

    void selectedAppsStaySorted()
    {
        const auto node
            = ShortcutTreeNode::nodeDataGroup("g", 2, { "Safari", "mail", "Finder", "Mail", "mail" });
        // Sorted without regard to case, equal names keeping their input order and duplicates
        // kept: "mail", "Mail", "mail" stay as given.
        QCOMPARE(node->selectedApps(), QStringList({ "Finder", "mail", "Mail", "mail", "Safari" }));
        node->setSelectedApps({ "b", "A" });
        QCOMPARE(node->selectedApps(), QStringList({ "A", "b" }));
        node->setSelectedApps({});
        QVERIFY(node->selectedApps().isEmpty());
    }

    void boolRtfFollowsTheFlag_data()
    {
        QTest::addColumn<Expansion>("expansion");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<Expansion>("after");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("styled, flag set") << Expansion(StyledSamples::bold("x")) << true << true
                                          << Expansion(StyledSamples::bold("x")) << 0;
        // Clearing the flag on styled text makes the expansion plain, so the expected value after
        // is a QString.
        QTest::newRow("styled, flag cleared turns plain")
            << Expansion(StyledSamples::aPictureB()) << false << false
            << Expansion(QString("a(pic.png)\uFFFCb")) << 0;
        // Only rows that turn a plain or absent expansion into styled text count one refresh, read
        // through takeMadeStyled().
        QTest::newRow("plain, flag set turns styled")
            << Expansion(QString("x")) << true << true << Expansion(StyledText("x")) << 1;
        QTest::newRow("absent, flag set gives empty styled")
            << Expansion() << true << true << Expansion(StyledText()) << 1;
        QTest::newRow("plain, flag cleared")
            << Expansion(QString("x")) << false << false << Expansion(QString("x")) << 0;
        QTest::newRow("absent, flag cleared") << Expansion() << false << false << Expansion() << 0;
    }

    void boolRtfFollowsTheFlag()
    {
        QFETCH(Expansion, expansion);
        QFETCH(bool, flag);
        // Starts from no expansion, then sets the row's expansion before its flag, so setFlag acts
        // on the given text.
        const auto node = ShortcutTreeNode::nodeDataShortcut("s", {});
        node->setExpansion(expansion);
        node->setFlag(flag);
        QTEST(node->boolRtf(), "answer");
        QTEST(node->expansion(), "after");
        QTEST(int(node->takeMadeStyled()), "refreshes");
        // boolScp is expected to equal the flag in every row.
        QCOMPARE(node->boolScp(), node->flag());
    }

    void setBoolRtf()
    {
        const auto node = ShortcutTreeNode::nodeDataShortcut("s", {});
        node->setBoolRtf(true);
        QCOMPARE(node->expansion(), Expansion(StyledText()));
        QVERIFY(node->takeMadeStyled());
        // takeMadeStyled clears what it reports, so a second call returns false.
        QVERIFY(!node->takeMadeStyled()); // told once
        node->setExpansion(StyledSamples::aPictureB());
        node->setBoolRtf(true);
        QCOMPARE(
            node->expansion(), Expansion(StyledSamples::aPictureB())); // already styled: nothing is stripped
        node->setBoolRtf(false);
        QVERIFY(!node->flag());
        QCOMPARE(node->expansion(), Expansion(QString("a(pic.png)\uFFFCb")));
        node->setExpansion(std::nullopt);
        // With no expansion, clearing the flag leaves it absent rather than an empty plain string.
        node->setBoolRtf(false);
        QVERIFY(!node->expansion());
    }

    void setBoolScpLeavesFlagAndEditor()
    {
        const auto node = ShortcutTreeNode::nodeDataShortcut("s", QString("x"));
        // setBoolScp turns the expansion into styled text but, unlike setBoolRtf, changes neither
        // the flag nor the made-styled report.
        node->setBoolScp(true);
        QVERIFY(node->boolScp());
        QCOMPARE(node->expansion(), Expansion(StyledText("x")));
        QVERIFY(!node->flag());
        QVERIFY(!node->takeMadeStyled());
        node->setBoolScp(false);
        // Turning it off brings the plain text back.
        QCOMPARE(node->expansion(), Expansion(QString("x")));
    }

    void compare_data()
    {
        QTest::addColumn<bool>("leftGroup");
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<bool>("rightGroup");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<int>("sign");
        // Groups compare equal whatever their names.
        QTest::newRow("groups are equal") << true << "b" << true << "a" << 0;
        // Any group sorts before any shortcut.
        QTest::newRow("group before shortcut") << true << "z" << false << "a" << -1;
        QTest::newRow("shortcut after group") << false << "a" << true << "z" << 1;
        QTest::newRow("shortcuts by name") << false << "abc" << false << "abd" << -1;
        // Shortcut names compare without regard to case.
        QTest::newRow("ignoring case") << false << "ABC" << false << "abc" << 0;
    }

    void compare()
    {
        QFETCH(bool, leftGroup);
        QFETCH(QString, leftName);
        QFETCH(bool, rightGroup);
        QFETCH(QString, rightName);
        const auto make = [](bool group, const QString &name) {
            return group ? ShortcutTreeNode::nodeDataGroup(name, 0, {})
                         : ShortcutTreeNode::nodeDataShortcut(name, {});
        };
        const int result = make(leftGroup, leftName)->compare(*make(rightGroup, rightName));
        // Reduces the result to -1, 0 or 1, since only its sign is checked.
        QTEST((result > 0) - (result < 0), "sign");
    }
};

TALLOWFEN_TEST_MAIN(ShortcutTreeNodeTest)
#include "tst_shortcuttreenode.moc"
