/*
 * Tests the conversion of shortcut tree nodes to ordered dictionaries (toDict) and back (toNode),
 * usually passing through XML property-list bytes as the file does. The tests show key order, how
 * expansions are typed, and how missing, mistyped or unreadable values are defaulted, skipped or
 * kept as they are. They also cover the filter and child-name lookup helpers. The static helpers
 * build the sample text, round-trip a node, list child names and make a keyed archive whose class
 * the reader cannot know.
 */
#include "AppFakes.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/PropertyList.h"
#include "model/MSettings.h"
#include "model/toDictFile.h"
#include "model/toNode.h"

// Needed so the expansion data column can carry an optional, absent value included.
Q_DECLARE_METATYPE(std::optional<PlainOrStyledText>)

namespace S = ShortcutSamples;

// The property-list form of shortcut tree nodes and the tree operations beside it.
class ShortcutFileTest : public QObject
{
    Q_OBJECT

    using Fields = SearchPredicate::Fields;

    // Mixes two attribute runs with an embedded picture, so a round trip must keep fonts, colours
    // and the attachment.
    static StyledText styledSample()
    {
        TextAttributes bold;
        bold.bold = true;
        bold.foreground = QColor(200, 10, 10);
        StyledText text("Dear ", bold);
        text.append(StyledText::fromPicture({ QByteArray("\x89PNG fake bytes", 15), "logo.png" }));
        TextAttributes serif;
        serif.fontFamily = "Serif";
        serif.fontSize = 14;
        text.append(StyledText("friend", serif));
        return text;
    }

    // The node as it reads back from the file form, through XML bytes.
    static ShortcutNode::Ptr throughFile(const ShortcutNode &node)
    {
        // Writes the node's dictionary as XML and reads it back; value() assumes both steps
        // succeed.
        const QByteArray xml
            = PropertyList::toXml(QVariant::fromValue(toDict::dictFromShortcutNode(node))).value();
        const PropertyList::ReadResult read = PropertyList::fromData(xml);
        // The root of the read property list is taken as the node's dictionary.
        return toNode::shortcutNodeFromDict(read.value.value<OrderedDict>());
    }

    static QStringList childNames(const ShortcutNode &node)
    {
        QStringList names;
        // Names in child order, so order checks show whether children were reordered.
        for (const ShortcutNode::Ptr &child : node.childNodes())
            names.append(child->representedObject()->name());
        return names;
    }

    static ShortcutNode::Ptr named(const QString &name, bool container)
    {
        // A group gets statusApp 0 with no apps; a shortcut gets the expansion "x".
        auto data = container ? ShortcutTreeNode::nodeDataGroup(name, 0, {})
                              : ShortcutTreeNode::nodeDataShortcut(name, QString("x"));
        return ShortcutNode::create(data);
    }

    // An archive whose root object is of a class this program does not know.
    static QByteArray unknownClassArchive()
    {
        // Keyed-archive references are UIDs indexing $objects: $top's root points to object 1,
        // whose $class points to object 2, naming a class "Unknown"; object 0 is the "$null" slot.
        const auto uid = [](quint64 index) { return QVariant::fromValue(PlistUid { index }); };
        const auto dict = [](const OrderedDict &dict) { return QVariant::fromValue(dict); };
        const OrderedDict archive { { "$archiver", "NSKeyedArchiver" }, { "$version", 100000 },
            { "$top", dict({ { "root", uid(1) } }) },
            { "$objects",
                QVariantList { "$null", dict({ { "$class", uid(2) } }),
                    dict({ { "$classname", "Unknown" }, { "$classes", QVariantList { "Unknown" } } }) } } };
        return PropertyList::toXml(QVariant::fromValue(archive)).value();
    }

private slots:
    void groupRoundTripsWithSortedApplications()
    {
        auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Work", 2, { "Safari", "Mail" }));
        group->appendChild(S::shortcut("zz", QString("last name first"), true));
        group->appendChild(S::shortcut("aa", QString("first name last")));

        const OrderedDict dict = toDict::dictFromShortcutNode(*group);
        // Group dictionaries have a fixed key order and no expansion key.
        QCOMPARE(dict.keys(),
            QStringList({ "name", "container", "expandable", "selectable", "selectedApps", "statusApp",
                "childNodes" }));
        // Applications are sorted on writing: Safari, Mail becomes Mail, Safari.
        QCOMPARE(dict.value("selectedApps").toStringList(), QStringList({ "Mail", "Safari" }));
        const OrderedDict child = dict.value("childNodes").toList().first().value<OrderedDict>();
        // Shortcut dictionaries carry expansion, space and label keys but no application keys.
        QCOMPARE(child.keys(),
            QStringList({ "name", "container", "expandable", "selectable", "expansion", "shouldInsertSpace",
                "label" }));
        QCOMPARE(child.value("expansion"), QVariant("last name first"));

        const ShortcutNode::Ptr read = throughFile(*group);
        const ShortcutTreeNode &data = *read->representedObject();
        QCOMPARE(data.name(), "Work");
        QVERIFY(data.isContainer());
        QCOMPARE(data.statusApp(), 2);
        QCOMPARE(data.selectedApps(), QStringList({ "Mail", "Safari" }));
        // Children keep insertion order, zz before aa, and are not sorted by name.
        QCOMPARE(childNames(*read), QStringList({ "zz", "aa" }));
        const ShortcutTreeNode &first = *read->childNodes().first()->representedObject();
        QVERIFY(!first.isContainer());
        QCOMPARE(first.expansion(), PlainOrStyledText(QString("last name first")));
        QVERIFY(first.shouldInsertSpace());
        QVERIFY(!read->childNodes().last()->representedObject()->shouldInsertSpace());
    }

    void expansionRoundTripsWithItsKind_data()
    {
        QTest::addColumn<std::optional<PlainOrStyledText>>("expansion");
        QTest::addColumn<int>("fileType");
        // Plain text is written as a string; styled text, empty styled text and an absent
        // expansion are all written as data.
        QTest::newRow("plain") << std::optional<PlainOrStyledText>(QString("Hello, wörld\n"))
                               << int(QMetaType::QString);
        QTest::newRow("styled with a picture")
            << std::optional<PlainOrStyledText>(styledSample()) << int(QMetaType::QByteArray);
        QTest::newRow("empty styled")
            << std::optional<PlainOrStyledText>(StyledText()) << int(QMetaType::QByteArray);
        QTest::newRow("absent") << std::optional<PlainOrStyledText>() << int(QMetaType::QByteArray);
    }

    void expansionRoundTripsWithItsKind()
    {
        QFETCH(std::optional<PlainOrStyledText>, expansion);
        QFETCH(int, fileType);
        const auto shortcut = S::shortcut("sig", expansion);
        QCOMPARE(toDict::dictFromShortcutNode(*shortcut).value("expansion").typeId(), fileType);

        const ShortcutNode::Ptr read = throughFile(*shortcut);
        ShortcutTreeNode &data = *read->representedObject();
        QCOMPARE(data.expansion(), expansion);
        // Both flags read back true only for a styled expansion.
        QCOMPARE(data.flag(), expansion && expansion->isStyled());
        QCOMPARE(data.boolRtf(), expansion && expansion->isStyled());
    }

    void missingAndMistypedKeysReadAsDefaults()
    {
        const AppFakes fakes;
        // The global insert-space setting is on, yet a missing key still reads false, so the node
        // does not take the global default.
        MSettings::instance().setIsInsertSpace(true);
        const OrderedDict shortcut { { "name", "hand made" }, { "expansion", "text" } };
        const auto node = toNode::shortcutNodeFromDict(shortcut);
        const ShortcutTreeNode &data = *node->representedObject();
        QVERIFY(!data.isContainer());
        QVERIFY(!data.isSelectable());
        QVERIFY(!data.isExpandable());
        QVERIFY(!data.shouldInsertSpace());
        QVERIFY(!data.label());
        QVERIFY(!data.flag());

        const OrderedDict group { { "name", "G" }, { "container", true },
            { "selectedApps", QVariantList { "Mail", 7 } }, { "label", 3 }, { "statusApp", "2" } };
        const ShortcutNode::Ptr groupNode = toNode::shortcutNodeFromDict(group);
        const ShortcutTreeNode &groupData = *groupNode->representedObject();
        QVERIFY(groupData.isContainer());
        QCOMPARE(groupData.statusApp(), 0);
        QCOMPARE(groupData.selectedApps(), QStringList({ "Mail" }));
        QVERIFY(!groupData.label());
        QVERIFY(!groupData.expansion());
    }

    void statusAppKeepsItsLow32Bits()
    {
        // 0x100000002 keeps only its low 32 bits, which are 2.
        const OrderedDict group { { "container", true }, { "statusApp", qint64(0x100000002) } };
        QCOMPARE(toNode::shortcutNodeFromDict(group)->representedObject()->statusApp(), 2);
    }

    void childNodesSkipEmptyAndForeignElements()
    {
        const OrderedDict child { { "name", "kept" } };
        const OrderedDict group { { "name", "G" }, { "container", true },
            { "childNodes",
                QVariantList { QVariant::fromValue(OrderedDict()), "a string", 42, QVariant::fromValue(child),
                    QVariantList { QVariant::fromValue(child) } } } };
        // Three warnings are declared, for the string, the number and the list; only "kept"
        // remains.
        for (int skipped = 0; skipped < 3; ++skipped)
            QTest::ignoreMessage(QtWarningMsg, "Skipping a child of G that is no dictionary");
        QCOMPARE(childNames(*toNode::shortcutNodeFromDict(group)), QStringList({ "kept" }));

        // Children are read below a shortcut too, as the file holds them.
        const OrderedDict shortcut { { "name", "s" },
            { "childNodes", QVariantList { QVariant::fromValue(child) } } };
        QCOMPARE(childNames(*toNode::shortcutNodeFromDict(shortcut)), QStringList({ "kept" }));
    }

    void deepNestingIsCutOff()
    {
        // Builds 10000 nested containers around a leaf, far deeper than the reader allows.
        OrderedDict dict { { "name", "leaf" } };
        for (int level = 0; level < 10000; ++level)
            dict = OrderedDict { { "container", true },
                { "childNodes", QVariantList { QVariant::fromValue(dict) } } };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Groups nest deeper than"));
        ShortcutNode::Ptr node = toNode::shortcutNodeFromDict(dict);
        int depth = 0;
        // Walks first children down to count how many levels survived the cut.
        while (!node->childNodes().isEmpty()) {
            node = node->childNodes().first();
            ++depth;
        }
        QCOMPARE(depth, toNode::MaximumDepth);
    }

    void unreadableExpansionIsWrittenBackUntilEdited_data()
    {
        QTest::addColumn<QVariant>("value");
        // Four expansions that cannot be read: bytes that are no archive, an archive of an unknown
        // class, an archive whose root is a list, and a number.
        QTest::newRow("data that is no archive") << QVariant(QByteArray("not an archive \x01\x02", 17));
        QTest::newRow("archive of an unknown class") << QVariant(unknownClassArchive());
        QTest::newRow("archive of a list")
            << QVariant(KeyedArchiver::archivedData(QVariantList { "a" }).value());
        QTest::newRow("a number") << QVariant(qint64(12));
    }

    void unreadableExpansionIsWrittenBackUntilEdited()
    {
        QFETCH(QVariant, value);
        const OrderedDict dict { { "name", "odd" }, { "expansion", value } };
        // Once when the node is made and once when it is read back from the file.
        for (int read = 0; read < 2; ++read)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The expansion of odd cannot be read"));
        const ShortcutNode::Ptr node = toNode::shortcutNodeFromDict(dict);
        ShortcutTreeNode &data = *node->representedObject();
        QVERIFY(!data.expansion());
        // The unread value is written back unchanged and survives the file round trip too.
        QCOMPARE(toDict::dictFromShortcutNode(*node).value("expansion"), value);
        QCOMPARE(toDict::dictFromShortcutNode(*throughFile(*node)).value("expansion"), value);

        // An edit replaces the kept value: a string is written, and clearing writes data that
        // differs from the old value.
        data.setExpansion(QString("edited"));
        QCOMPARE(toDict::dictFromShortcutNode(*node).value("expansion"), QVariant("edited"));
        data.setExpansion(std::nullopt);
        QCOMPARE(toDict::dictFromShortcutNode(*node).value("expansion").typeId(), int(QMetaType::QByteArray));
        QVERIFY(toDict::dictFromShortcutNode(*node).value("expansion") != value);
    }

    void namelessNodeSurvives()
    {
        auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("G", 0, {}));
        group->appendChild(S::shortcut(QString(), QString("no abbreviation")));
        const OrderedDict dict = toDict::dictFromShortcutNode(*group->childNodes().first());
        // An empty name is left out of the dictionary, and the node still reads back with an empty
        // name and its expansion.
        QVERIFY(!dict.contains("name"));

        const ShortcutNode::Ptr read = throughFile(*group);
        QCOMPARE(read->childNodes().size(), 1);
        const ShortcutTreeNode &data = *read->childNodes().first()->representedObject();
        QVERIFY(data.name().isEmpty());
        QCOMPARE(data.expansion(), PlainOrStyledText(QString("no abbreviation")));
    }

    void noFilterReturnsTheVeryNodes()
    {
        const auto group = S::group(0, {}, { S::shortcut("a", QString("x")) });
        // With no filter the very same node comes back, even for an empty group.
        QCOMPARE(toDict::filterShortcutWithPredicate(group, SearchPredicate::noFilter()), group);
        const auto empty = S::group(0, {}, {});
        QCOMPARE(toDict::filterShortcutWithPredicate(empty, SearchPredicate::noFilter()), empty);
    }

    void filterSharesDataAndDropsGroupsWithoutMatches()
    {
        const auto inner = S::group(
            0, {}, { S::shortcut("deep", QString("Café au lait")), S::shortcut("x", QString("y")) });
        const auto root = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Morning group", 0, {}));
        root->appendChild(S::shortcut("gm", QString("Good MORNING")));
        root->appendChild(inner);
        root->appendChild(S::shortcut("styled", PlainOrStyledText(StyledText("morning, styled"))));
        root->appendChild(S::shortcut("bye", QString("Good night")));
        root->appendChild(S::group(0, {}, {}));

        // The match ignores case: "morn" matches "Good MORNING" and the styled "morning, styled".
        const auto filtered = toDict::filterShortcutWithPredicate(
            root, SearchPredicate::contains("morn", Fields::NameOrExpansion));
        // The filtered tree gets new nodes that share the original data objects.
        QVERIFY(filtered && filtered != root);
        QCOMPARE(filtered->representedObject(), root->representedObject());
        // The inner group and the empty group are dropped because none of their children match.
        QCOMPARE(childNames(*filtered), QStringList({ "gm", "styled" }));
        QCOMPARE(filtered->childNodes().first()->representedObject(),
            root->childNodes().first()->representedObject());
        // The original tree is left untouched: its children still have the original parent.
        QVERIFY(root->childNodes().first()->parentNode() == root);

        const auto nested
            = toDict::filterShortcutWithPredicate(root, SearchPredicate::contains("CAFE", Fields::Expansion));
        QCOMPARE(nested->childNodes().size(), 1);
        QCOMPARE(nested->childNodes().first()->representedObject(), inner->representedObject());
        QCOMPARE(childNames(*nested->childNodes().first()), QStringList({ "deep" }));

        // The group's own title does not keep it.
        QVERIFY(!toDict::filterShortcutWithPredicate(
            root, SearchPredicate::contains("group", Fields::NameOrExpansion)));
        // A null predicate gives no node, whether the input is a group or a shortcut.
        QVERIFY(!toDict::filterShortcutWithPredicate(root, std::nullopt));
        QVERIFY(!toDict::filterShortcutWithPredicate(S::shortcut("a", QString("b")), std::nullopt));
    }

    void findFirstChildNodeWithName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("container");
        QTest::addColumn<int>("index");
        // Children by index: 0 shortcut Twin, 1 group Twin, 2 and 3 groups Same, 4 shortcut with
        // an empty name. A match needs the exact name and the right kind.
        QTest::newRow("group by name") << "Twin" << true << 1;
        QTest::newRow("shortcut by name") << "Twin" << false << 0;
        QTest::newRow("first of equals") << "Same" << true << 2;
        QTest::newRow("exact case") << "twin" << true << -1;
        QTest::newRow("empty name, though a child has it") << "" << false << -1;
        QTest::newRow("null name") << QString() << false << -1;
    }

    void findFirstChildNodeWithName()
    {
        QFETCH(QString, name);
        QFETCH(bool, container);
        QFETCH(int, index);
        auto parent = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("P", 0, {}));
        for (const auto &child : { named("Twin", false), named("Twin", true), named("Same", true),
                 named("Same", true), named("", false) })
            parent->appendChild(child);
        const ShortcutNode::Ptr found = toDict::findFirstChildNodeWithName(*parent, name, container);
        QCOMPARE(found, index < 0 ? nullptr : parent->childNodes().at(index));
    }
};

TALLOWFEN_TEST_MAIN(ShortcutFileTest)
#include "tst_shortcutfile.moc"
