/*
 * Tests the shortcut tree held by the MDict singleton: reading the shortcut file and other
 * libraries, setting unreadable ones aside, the notice posted on change, tree edits, saving, and
 * importing the earlier products' dictionary archive. Each test gets fresh fakes and counts
 * ContentChangedNotification in m_changes, so counts include the one notice posted when MDict is
 * first built. Files are written through writeShortcutFile or as raw bytes, and read back through
 * loadDataWithPath. Saves after edits come after SaveDelay, so those tests poll with QTRY_COMPARE
 * or wait in multiples of it, and failed saves are read from the fake alerts.
 */
#include "AppFakes.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "model/MDict.h"
#include "model/MKDictRecord.h"
#include "model/Path.h"
#include "model/findString.h"
#include "model/toDictFile.h"
#include "platform/fake/FakeAlerts.h"

#include <QDir>
#include <QFile>
#include <functional>

// Lets QTest columns carry the change lambdas of everyChangeReachesTheFileWithoutAQuit.
Q_DECLARE_METATYPE(std::function<void(MDict &)>)

namespace S = ShortcutSamples;

class MDictTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Posts of ContentChangedNotification since init, or since a test set it back to 0.
    int m_changes = 0;

    // The folder of the shortcut file, where tests also put libraries and blocking files.
    static QString folder() { return QFileInfo(Path::shortcutPath()).absolutePath(); }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Writes the roots as the shortcut file holds them: a list with one dictionary per root, made
    // by toDict.
    static void writeShortcutFile(const QString &path, const ShortcutNodeList &roots)
    {
        QVariantList array;
        for (const ShortcutNode::Ptr &root : roots)
            array.append(QVariant::fromValue(toDict::dictFromShortcutNode(*root)));
        QVERIFY(PropertyList::writeFile(path, array).ok());
    }

    static QStringList rootNames()
    {
        QStringList names;
        for (const ShortcutNode::Ptr &root : MDict::instance().myShortcuts())
            names.append(root->representedObject()->name());
        return names;
    }

    // Counts leaves only: a container counts its children, anything else counts 1. Two groups
    // holding 1 and 2 shortcuts give 3.
    static int shortcutCount(const ShortcutNodeList &nodes)
    {
        int count = 0;
        for (const ShortcutNode::Ptr &node : nodes)
            count += node->representedObject()->isContainer() ? shortcutCount(node->childNodes()) : 1;
        return count;
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_changes = 0;
        // Registered in each init, after the fakes are rebuilt.
        NotificationCenter::defaultCenter().addObserver(
            MDict::ContentChangedNotification, [this](const Notification &) { ++m_changes; });
    }
    void cleanup() { m_fakes.reset(); }

    void creationWithoutFileGivesNoRootsAndOneNotice()
    {
        // First access builds the instance, which posts the one notice counted here.
        QVERIFY(MDict::instance().myShortcuts().isEmpty());
        QCOMPARE(m_changes, 1);
        // Reading the predicate and the demo flag posts nothing more.
        QVERIFY(!MDict::predicate());
        QVERIFY(!MDict::DemoShortCutsExists());
        QCOMPARE(m_changes, 1);
    }

    void binaryShortcutFileIsRead()
    {
        // Written by binary-shortcuts.py with Python's plistlib.
        QVERIFY(QDir().mkpath(folder()));
        // Copied to the shortcut path so that first access reads the binary format.
        QVERIFY(QFile::copy(TALLOWFEN_FIXTURES "/binary-shortcuts.plist", Path::shortcutPath()));
        QCOMPARE(rootNames(), QStringList({ "Binary group" }));
        const ShortcutNode &group = *MDict::instance().myShortcuts().first();
        QCOMPARE(group.representedObject()->statusApp(), 1);
        QCOMPARE(group.representedObject()->selectedApps(), QStringList({ "Mail" }));
        const ShortcutTreeNode &shortcut = *group.childNodes().first()->representedObject();
        QCOMPARE(shortcut.expansion(), PlainOrStyledText(QString("Best regards")));
        QVERIFY(shortcut.shouldInsertSpace());
        QCOMPARE(shortcut.label(), QString("signature"));
    }

    void unreadableShortcutFileIsMovedAsideBeforeASave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("root is a dictionary")
            << PropertyList::toXml(QVariant::fromValue(OrderedDict { { "name", "not a list" } })).value();
        QTest::newRow("not a property list") << QByteArray("<?xml version=\"1.0\"?><plist><array><dict>");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableShortcutFileIsMovedAsideBeforeASave()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(Path::shortcutPath(), bytes);
        // One warning is expected for the failed read and one for the move.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read the shortcuts of "));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Moved the unreadable property list "));
        QVERIFY(MDict::instance().myShortcuts().isEmpty());
        // The unreadable file is moved, not copied, so the path stays empty until the next save.
        QVERIFY(!Path::pathExists(Path::shortcutPath()));
        // Matches entries named after the shortcut file with a dot and a suffix.
        const QStringList aside = QDir(folder()).entryList({ Path::ShortcutFileName + ".*" }, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readBytes(folder() + "/" + aside.first()), bytes);

        MDict::instance().setMyShortcuts(ShortcutNodeList { S::group(0, {}, {}) });
        QVERIFY(MDict::instance().saveDictionary(Path::shortcutPath()).ok());
        // The save writes a new file at the path and leaves the set-aside copy as it was.
        QCOMPARE(readBytes(folder() + "/" + aside.first()), bytes);
    }

    void otherUnreadableFilesAreLeftAlone()
    {
        // A library other than the shortcut file: reading it fails, but it must not be moved.
        const QString library = folder() + "/dropped.tallowfen";
        const QByteArray bytes = PropertyList::toXml(QVariant::fromValue(OrderedDict { { "a", 1 } })).value();
        writeBytes(library, bytes);
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^Cannot read the shortcuts of .*dropped.tallowfen"));
        QVERIFY(MDict::instance().loadDataWithPath(library).isEmpty());
        QCOMPARE(readBytes(library), bytes);
    }

    void rootsThatAreNoDictionariesAreSkipped()
    {
        // Four roots: a string, an empty dictionary, a group dictionary and a number. The string
        // and the number are skipped.
        const QVariantList array { "text", QVariant::fromValue(OrderedDict()),
            QVariant::fromValue(OrderedDict { { "name", "G" }, { "container", true } }), 3 };
        QVERIFY(PropertyList::writeFile(Path::shortcutPath(), array).ok());
        // One warning is expected for each of the two skipped roots.
        for (int skipped = 0; skipped < 2; ++skipped)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("^Skipping a root of .* that is no dictionary"));
        const ShortcutNodeList roots = MDict::instance().myShortcuts();
        // The empty dictionary and the group remain, in file order.
        QCOMPARE(roots.size(), 2);
        // An empty dictionary at the root becomes a nameless shortcut.
        QVERIFY(roots.first()->representedObject()->name().isEmpty());
        QVERIFY(!roots.first()->representedObject()->isContainer());
        QCOMPARE(roots.last()->representedObject()->name(), "G");
    }

    void demoGroupInAnyLoadedFileSetsTheFlag()
    {
        const QString library = folder() + "/library.tallowfen";
        // Only a root counts, and only by its exact name.
        auto outer = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Outer", 0, {}));
        outer->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(MDict::DemoGroupName, 0, {})));
        auto lowerCase = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("demo shortcuts", 0, {}));
        writeShortcutFile(library, { outer, lowerCase });
        MDict &dict = MDict::instance();
        // Both roots load, but neither sets the flag.
        QCOMPARE(dict.loadDataWithPath(library).size(), 2);
        QVERIFY(!MDict::DemoShortCutsExists());

        auto demo = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(MDict::DemoGroupName, 0, {}));
        writeShortcutFile(library, { demo });
        QCOMPARE(dict.loadDataWithPath(library).size(), 1);
        // Loading a library sets the flag without changing the shown tree.
        QVERIFY(MDict::DemoShortCutsExists());
        QVERIFY(dict.myShortcuts().isEmpty());

        // A new instance starts with the flag cleared.
        AppFakes::resetSingletons();
        MDict::instance();
        QVERIFY(!MDict::DemoShortCutsExists());
    }

    void everySetPostsANotice()
    {
        MDict &dict = MDict::instance();
        MDict::setPredicate(SearchPredicate::noFilter());
        MDict::setPredicate(SearchPredicate::noFilter());
        dict.setMyShortcuts(ShortcutNodeList());
        // 4 = 1 when the instance is built, plus 1 for each of the two identical predicates, plus
        // 1 for setMyShortcuts; setting the same predicate again still posts.
        QCOMPARE(m_changes, 4);
        QVERIFY(MDict::predicate() && MDict::predicate()->isNoFilter());
    }

    void theGivenArrayIsKeptItself()
    {
        // Passed as a shared pointer; the tree keeps this very list.
        auto roots = std::make_shared<ShortcutNodeList>();
        MDict::instance().setMyShortcuts(roots);
        // Appended after the set, yet seen through mainContent.
        roots->append(S::shortcut("later", QString("added by the caller")));
        QCOMPARE(MDict::mainContent().size(), 1);
        QCOMPARE(&MDict::mainContent(), roots.get());
    }

    void saveWritesTheFullTreeWhileFiltered()
    {
        MDict &dict = MDict::instance();
        dict.setMyShortcuts(
            ShortcutNodeList { S::group(0, {}, { S::shortcut("gm", QString("Good morning")) }),
                S::group(0, {}, { S::shortcut("gn", QString("Good night")), S::shortcut("x", {}) }) });
        // Filters the shown tree to the "morning" shortcut; the save must ignore the filter.
        MDict::setPredicate(SearchPredicate::contains("morning", SearchPredicate::Fields::NameOrExpansion));
        QVERIFY(dict.saveDictionary(Path::shortcutPath()).ok());

        const ShortcutNodeList read = dict.loadDataWithPath(Path::shortcutPath());
        QCOMPARE(read.size(), 2);
        // 1 + 2 shortcuts across the two groups, so the filter did not reach the file.
        QCOMPARE(shortcutCount(read), 3);
    }

    void saveFailureIsReported()
    {
        FakeAlerts *alerts = m_fakes->alerts;
        // A file named blocker makes a path through it impossible, so the save fails.
        writeBytes(folder() + "/blocker", "a file where a folder should be");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The shortcuts could not be saved"));
        const Result<void> saved = MDict::instance().saveDictionary(folder() + "/blocker/shortcuts.plist");
        QVERIFY(!saved.ok());
        QVERIFY(!saved.error().isEmpty());
        // A direct save that fails shows one alert with the save-failed title.
        QCOMPARE(alerts->shown().size(), 1);
        QCOMPARE(alerts->shown().first().title, MDict::SaveFailedTitle);
        // The failed save leaves the blocking file as it was.
        QCOMPARE(readBytes(folder() + "/blocker"), QByteArray("a file where a folder should be"));
    }

    // Text copied from a terminal or a binary tool may hold NUL characters;
    // they are dropped as the text enters the tree, so every save succeeds.
    void aNulCharacterNeverStopsASave()
    {
        const QString nul(QChar(0));
        TextAttributes bold;
        bold.bold = true;
        // A NUL inside a styled run as well.
        StyledText styled("st" + nul + "yled", bold);
        MDict &dict = MDict::instance();
        dict.setMyShortcuts(ShortcutNodeList { S::group(0, {},
            { S::shortcut("a" + nul + "b", QString("plain" + nul + " text")), S::shortcut("s", styled),
                S::shortcut("ok", QString("fine")) }) });
        QVERIFY(dict.saveDictionary(Path::shortcutPath()).ok());

        const ShortcutNodeList read = dict.loadDataWithPath(Path::shortcutPath());
        QCOMPARE(shortcutCount(read), 3);
        const ShortcutNodeList children = read.first()->childNodes();
        // "a", NUL, "b" reads back as "ab"; the NUL is gone from names and from both kinds of
        // expansion.
        QCOMPARE(children.at(0)->representedObject()->name(), QString("ab"));
        QCOMPARE(*children.at(0)->representedObject()->expansion(), PlainOrStyledText("plain text"));
        QCOMPARE(
            *children.at(1)->representedObject()->expansion(), PlainOrStyledText(StyledText("styled", bold)));
    }

    void earlierProductsDictionaryBecomesAGroup()
    {
        MDict &dict = MDict::instance();
        dict.setMyShortcuts(ShortcutNodeList {
            S::group(0, {}, { S::shortcut("a", QString("A")) }), S::group(1, { "Mail" }, {}) });
        TextAttributes italic;
        italic.italic = true;
        const StyledText styled("Sincerely", italic);
        // The record class is registered before records are archived.
        MKDictRecord::registerArchiveClass();
        // Three records: plain text, styled text, and one with no abbreviation.
        const QVariantList records { QVariant::fromValue(
                                         MKDictRecord(QString("plain"), PlainOrStyledText("Plain text"))),
            QVariant::fromValue(MKDictRecord(QString("styled"), PlainOrStyledText(styled))),
            QVariant::fromValue(MKDictRecord(std::nullopt, PlainOrStyledText("no abbreviation"))) };
        // Written where addShortCutsFromZimro reads.
        writeBytes(Path::ZimroPath(), KeyedArchiver::archivedData(records).value());
        // Reset so that the import's own notice is counted alone.
        m_changes = 0;

        QVERIFY(MDict::addShortCutsFromZimro().ok());
        QCOMPARE(m_changes, 1);
        // The import appends one group named Zimro after the existing two.
        QCOMPARE(rootNames(), QStringList({ "Group", "Group", "Zimro" }));
        const ShortcutNode &group = *dict.myShortcuts().last();
        // The new group applies to no app: status 0 and no selected apps.
        QCOMPARE(group.representedObject()->statusApp(), 0);
        QVERIFY(group.representedObject()->selectedApps().isEmpty());
        QCOMPARE(group.childNodes().size(), 3);
        const ShortcutTreeNode &plain = *group.childNodes().at(0)->representedObject();
        QCOMPARE(plain.name(), "plain");
        QCOMPARE(plain.expansion(), PlainOrStyledText("Plain text"));
        // flag is false for the plain expansion and true for the styled one.
        QVERIFY(!plain.flag());
        const ShortcutTreeNode &styledShortcut = *group.childNodes().at(1)->representedObject();
        QCOMPARE(styledShortcut.expansion(), PlainOrStyledText(styled));
        QVERIFY(styledShortcut.flag());
        QVERIFY(group.childNodes().at(2)->representedObject()->name().isEmpty());
        // The nameless record must not be found by an empty abbreviation.
        QVERIFY(!findString::nodeForShortcut(dict.myShortcuts(), "", "Mail"));

        // The nameless one survives a save and a load.
        QVERIFY(dict.saveDictionary(Path::shortcutPath()).ok());
        const ShortcutNodeList read = dict.loadDataWithPath(Path::shortcutPath());
        const ShortcutNode &readGroup = *read.last();
        QCOMPARE(readGroup.childNodes().size(), 3);
        QCOMPARE(readGroup.childNodes().at(2)->representedObject()->expansion(),
            PlainOrStyledText("no abbreviation"));
        // The styled text also survives the round trip.
        QCOMPARE(readGroup.childNodes().at(1)->representedObject()->expansion(), PlainOrStyledText(styled));
    }

    void recordWithoutFieldsDecodesAsAbsent()
    {
        MKDictRecord::registerArchiveClass();
        // A record with no fields set.
        const QByteArray archive
            = KeyedArchiver::archivedData(QVariantList { QVariant::fromValue(MKDictRecord()) }).value();
        writeBytes(Path::ZimroPath(), archive);
        const auto records = MKDictRecord::recordsFromFile(Path::ZimroPath());
        QVERIFY(records.ok());
        QCOMPARE(records->size(), 1);
        // Both fields read as absent.
        QVERIFY(!records->first().replaceWord());
        QVERIFY(!records->first().withWord());
    }

    // A record of a class this version does not know costs that record alone.
    void aRecordOfAnUnknownClassIsSkipped()
    {
        MKDictRecord::registerArchiveClass();
        const QVariantList records { QVariant::fromValue(MKDictRecord(QString("a"), QString("first"))),
            QVariant::fromValue(MKDictRecord(QString("b"), QString("second"))),
            QVariant::fromValue(MKDictRecord(QString("c"), QString("third"))) };
        // Built as a property list so that its objects list can be edited.
        OrderedDict archive = KeyedArchiver::archivedPropertyList(records).value();
        QVariantList objects = archive.value("$objects").toList();
        // Appends a class entry under a name the reader does not register; its index is
        // objects.size() - 1.
        objects.append(QVariant::fromValue(OrderedDict { { "$classname", "MKFutureRecord" },
            { "$classes", QVariantList { "MKFutureRecord", "NSObject" } } }));
        // Finds each record whose replaceWord reference points at the string "b" and points its
        // $class at the unknown class. With these three records, only the second matches.
        for (QVariant &object : objects) {
            OrderedDict fields = object.value<OrderedDict>();
            if (fields.value("replaceWord").isValid()
                && objects.value(qsizetype(fields.value("replaceWord").value<PlistUid>().value)) == "b") {
                fields.insert("$class", QVariant::fromValue(PlistUid { quint64(objects.size() - 1) }));
                object = QVariant::fromValue(fields);
            }
        }
        archive.insert("$objects", objects);
        writeBytes(Path::ZimroPath(), PropertyList::toXml(QVariant::fromValue(archive)).value());

        // One warning is expected for the skipped record.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Skipping a record .*MKFutureRecord"));
        const auto read = MKDictRecord::recordsFromFile(Path::ZimroPath());
        QVERIFY2(read.ok(), qPrintable(read.error()));
        // The records before and after it still read, in order.
        QCOMPARE(read->size(), 2);
        QCOMPARE(read->at(0).replaceWord(), QString("a"));
        QCOMPARE(read->at(1).replaceWord(), QString("c"));
    }

    void missingOrUnreadableDictionaryLeavesTheRoots_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        // The missing row writes no file and expects no warning; the other rows write bytes that
        // are no readable archive.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not an archive") << QByteArray("garbage") << true;
        QTest::newRow("archive of a string") << KeyedArchiver::archivedData(QString("x")).value() << true;
    }

    void missingOrUnreadableDictionaryLeavesTheRoots()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        if (exists)
            writeBytes(Path::ZimroPath(), bytes);
        MDict &dict = MDict::instance();
        dict.setMyShortcuts(ShortcutNodeList { S::group(0, {}, {}) });
        m_changes = 0;
        if (exists)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read .*Dictionary.plist"));
        // Every row fails with an error naming the path, and the roots and the notice count are
        // left as they were.
        const Result<void> imported = MDict::addShortCutsFromZimro();
        QVERIFY(!imported.ok());
        QVERIFY(imported.error().contains(Path::ZimroPath()));
        QCOMPARE(dict.myShortcuts().size(), 1);
        QCOMPARE(m_changes, 0);
    }

    void treeOperationsPostForShapeChangesOnly()
    {
        MDict &dict = MDict::instance();
        const ShortcutNode::Ptr shortcut = S::shortcut("gm", QString("Good morning"));
        dict.setMyShortcuts(ShortcutNodeList { S::group(0, {}, { shortcut }), S::group(0, {}, {}) });
        m_changes = 0;
        // Nodes named by their own places in the tree, which the operations change.
        dict.moveNode(dict.myShortcuts().at(0), dict.myShortcuts().at(1), 0);
        // The first group was moved into the second at index 0, leaving one root.
        QCOMPARE(dict.myShortcuts().size(), 1);
        QCOMPARE(dict.myShortcuts().first()->childNodes().first()->childNodes().first(), shortcut);
        // Index 99 is past the end, so the shortcut lands last: after the moved group, at index 1.
        dict.insertNode(shortcut, dict.myShortcuts().first(), 99); // a node of the tree moves
        QCOMPARE(shortcut->parentNode(), dict.myShortcuts().first());
        QCOMPARE(shortcut->indexPath(), QList<int> { 1 });
        dict.updateNode(shortcut, [](ShortcutTreeNode &data) { data.setName("gn"); });
        QCOMPARE(shortcut->representedObject()->name(), "gn");
        // The move and the insert posted; the rename did not.
        QCOMPARE(m_changes, 2);

        dict.removeNode(shortcut);
        QVERIFY(!dict.holds(shortcut));
        // Removal changes the shape, so it posts.
        QCOMPARE(m_changes, 3);
    }

    void editsThatMakeTheExpansionStyledAreTold_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::addColumn<bool>("told");
        QTest::newRow("switched to styled") << true << true;
        QTest::newRow("switched to plain") << false << false;
    }

    // The editor recolours its text when an edit makes the shown expansion styled; other edits leave it.
    void editsThatMakeTheExpansionStyledAreTold()
    {
        QFETCH(bool, styled);
        QFETCH(bool, told);
        MDict &dict = MDict::instance();
        const ShortcutNode::Ptr shortcut = S::shortcut("gm", QString("Good morning"));
        const ShortcutNode::Ptr group = S::group(0, {}, { S::shortcut("a", QString()), shortcut });
        dict.setMyShortcuts(ShortcutNodeList { group });
        // Asked outside an edit, the switch is not told with a later one.
        shortcut->representedObject()->setBoolRtf(true);
        // Each told (parent, row) pair, in the order told.
        QList<std::pair<const ShortcutNode *, int>> madeStyled;
        const QObject receiver;
        connect(&dict, &MDict::expansionMadeStyled, &receiver, [&](const ShortcutNode *parent, int row) {
            madeStyled.append({ parent, row });
        });
        // A label edit does not touch the style, so nothing is told.
        dict.updateNode(shortcut, [](ShortcutTreeNode &data) { data.setLabel(QString("greeting")); });
        QVERIFY(madeStyled.isEmpty());
        dict.updateNode(shortcut, [styled](ShortcutTreeNode &data) { data.setBoolRtf(styled); });
        using Told = QList<std::pair<const ShortcutNode *, int>>;
        // When told, the parent is the group and the row is 1, the shortcut's place after "a".
        const Told expected = told ? Told { { group.get(), 1 } } : Told {};
        QCOMPARE(madeStyled, expected);
    }

    // The names of the shortcuts below the roots of the shortcut file, depth first.
    static QStringList namesOnDisk()
    {
        // A std::function rather than auto, so that the lambda can call itself through the
        // reference it captures.
        const std::function<QStringList(const ShortcutNodeList &)> names
            = [&](const ShortcutNodeList &nodes) {
                  QStringList found;
                  // Depth first: a node's name, then the names of its children.
                  for (const ShortcutNode::Ptr &node : nodes)
                      found << node->representedObject()->name() << names(node->childNodes());
                  return found;
              };
        return names(MDict::instance().loadDataWithPath(Path::shortcutPath()));
    }

    void everyChangeReachesTheFileWithoutAQuit_data()
    {
        QTest::addColumn<std::function<void(MDict &)>>("change");
        QTest::addColumn<QStringList>("names");
        // The first root's child at a row, looked up when the change runs, after the file has been
        // written.
        const auto child
            = [](MDict &dict, int row) { return dict.myShortcuts().first()->childNodes().at(row); };
        // Each row lists the names expected on disk after its change, starting from Group holding
        // a and b.
        QTest::newRow("insert") << std::function([](MDict &dict) {
            dict.insertNode(S::shortcut("new", QString("text")), dict.myShortcuts().first(), 0);
        }) << QStringList { "Group", "new", "a", "b" };
        QTest::newRow("remove") << std::function([child](MDict &dict) { dict.removeNode(child(dict, 0)); })
                                << QStringList { "Group", "b" };
        QTest::newRow("move") << std::function([child](MDict &dict) {
            dict.moveNode(child(dict, 1), dict.myShortcuts().first(), 0);
        }) << QStringList { "Group", "b", "a" };
        QTest::newRow("edit") << std::function([child](MDict &dict) {
            dict.updateNode(child(dict, 0), [](ShortcutTreeNode &data) { data.setName("typed"); });
        }) << QStringList { "Group", "typed", "b" };
        QTest::newRow("new tree") << std::function([](MDict &dict) {
            dict.setMyShortcuts(ShortcutNodeList { S::shortcut("only", QString()) });
        }) << QStringList { "only" };
    }

    // A kill or a lost power supply loses at most the last moment's changes, not the session's.
    void everyChangeReachesTheFileWithoutAQuit()
    {
        QFETCH(std::function<void(MDict &)>, change);
        QFETCH(QStringList, names);
        writeShortcutFile(Path::shortcutPath(),
            { S::group(0, {}, { S::shortcut("a", QString("A")), S::shortcut("b", QString("B")) }) });
        MDict &dict = MDict::instance();
        change(dict);
        // Polls until the delayed save has written the change; no quit and no explicit save
        // happen.
        QTRY_COMPARE(namesOnDisk(), names);
        // Masked with Qt's group and other permission bits: the file must grant nothing beyond its
        // owner.
        QCOMPARE(QFile::permissions(Path::shortcutPath()) & 0x0077, QFile::Permissions());
    }

    void readingTheFileWritesNothingBack()
    {
        MDict::instance();
        // Only reading happened, so nothing is due and no file may appear.
        MDict::resetForTesting(); // writes what is due
        QVERIFY(!QFile::exists(Path::shortcutPath()));
    }

    // The editor changes the tree while a write of it is under way: the write holds the tree as it was
    // when it started, and the next write the change.
    void anEditDuringAWriteComesWithTheNextOne()
    {
        MDict &dict = MDict::instance();
        dict.setMyShortcuts(ShortcutNodeList { S::group(0, {}, { S::shortcut("a", QString("A")) }) });
        const ShortcutNode::Ptr a = dict.myShortcuts().first()->childNodes().first();
        // Twenty renames a quarter of SaveDelay apart, so writes start while edits continue.
        for (int i = 0; i < 20; ++i) {
            dict.updateNode(a, [i](ShortcutTreeNode &data) { data.setName(QString("a%1").arg(i)); });
            QTest::qWait(int(MDict::SaveDelay.count()) / 4);
        }
        // The last name must reach the disk, whatever write was under way when it was made.
        QTRY_COMPARE(namesOnDisk(), QStringList({ "Group", "a19" }));
    }

    // A disk that refuses every write is told once, not at every change; a write that works again
    // is told again when it fails later.
    void aFailingBackgroundSaveIsToldOnce()
    {
        FakeAlerts *alerts = m_fakes->alerts;
        MDict &dict = MDict::instance();
        // A file at the folder's path makes every save there fail.
        writeBytes(folder(), "a file where the folder should be");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The shortcuts could not be saved"));
        dict.setMyShortcuts(ShortcutNodeList { S::shortcut("a", QString()) });
        // The failing background save alerts once.
        QTRY_COMPARE(alerts->shown().size(), 1);
        QCOMPARE(alerts->shown().first().title, MDict::SaveFailedTitle);
        dict.setMyShortcuts(ShortcutNodeList { S::shortcut("b", QString()) });
        QTest::qWait(3 * int(MDict::SaveDelay.count())); // the second write fails meanwhile
        // No second alert, although the save of b failed too.
        QCOMPARE(alerts->shown().size(), 1);
        // Removing the blocking file lets saves work again.
        QVERIFY(QFile::remove(folder()));
        dict.setMyShortcuts(ShortcutNodeList { S::shortcut("c", QString()) });
        QTRY_COMPARE(namesOnDisk(), QStringList { "c" });
        // The working save shows nothing new.
        QCOMPARE(alerts->shown().size(), 1);
    }

    void operationsOutsideTheTreeDoNothing()
    {
        MDict &dict = MDict::instance();
        const ShortcutNode::Ptr inner = S::group(0, {}, {});
        const ShortcutNode::Ptr outer = S::group(0, {}, { inner });
        const ShortcutNode::Ptr stranger = S::shortcut("x", QString("y"));
        dict.setMyShortcuts(ShortcutNodeList { outer });
        m_changes = 0;
        // Each of these must do nothing: a move into its own child, a move to its own place, and
        // operations on a node outside the tree.
        dict.moveNode(outer, inner, 0); // into its own child
        dict.moveNode(outer, nullptr, 5); // to where it is
        dict.insertNode(S::shortcut("z", QString()), stranger, 0);
        dict.removeNode(stranger);
        dict.moveNode(stranger, outer, 0);
        dict.updateNode(stranger, [](ShortcutTreeNode &data) { data.setName("changed"); });
        QCOMPARE(dict.myShortcuts(), ShortcutNodeList { outer });
        QCOMPARE(outer->childNodes(), ShortcutNodeList { inner });
        QCOMPARE(stranger->representedObject()->name(), "x");
        // Nothing changed, so nothing was posted.
        QCOMPARE(m_changes, 0);
    }
};

TALLOWFEN_TEST_MAIN(MDictTest)
#include "tst_mdict.moc"
