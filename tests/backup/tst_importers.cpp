/*
 * Checks the shortcut importers against files written into a scratch folder: AHK text files,
 * TextExpander property lists in XML or binary form, TypeIt4Me clipping lists, and
 * text-replacement property lists. Each importer returns one group node whose children are the
 * imported shortcuts. The tests read names, expansions, application rules and flags off each
 * node's represented ShortcutTreeNode. MKImport picks an importer by file suffix and can append
 * the result to MDict's tree. init turns InsertSpace off before every test; one test turns it on
 * to check that new shortcuts take the setting.
 */
#include "AppFakes.h"
#include "FlatRtfdWriter.h"
#include "ScratchFolder.h"
#include "ShortcutSamples.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "backup/AHK.h"
#include "backup/ImportHelperTE2.h"
#include "backup/MKImport.h"
#include "backup/SysShortImport.h"
#include "backup/TextExpander.h"
#include "backup/TypeIt4MeImport.h"
#include "foundation/PropertyList.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/toDict.h"

#include <plist/plist.h>

namespace TE = ImportHelperTE2;

namespace {

QVariant dict(const OrderedDict &dict)
{
    return QVariant::fromValue(dict);
}

// Copies a string list into the QVariantList that property lists use for arrays.
QVariantList strings(const QStringList &list)
{
    return QVariantList(list.cbegin(), list.cend());
}

// The ShortcutTreeNode a node represents, which every assertion reads from.
const ShortcutTreeNode &dataOf(const ShortcutNode::Ptr &node)
{
    return *node->representedObject();
}

// A TextExpander group; a missing value is left out of the dictionary.
QVariant teGroup(const std::optional<QString> &name, const QStringList &ids, std::optional<qint64> mode = {},
    const std::optional<QStringList> &exceptions = {})
{
    OrderedDict group;
    if (name)
        group.insert(TE::GroupNameKey, *name);
    // The snippet ids are always written, even when the list is empty.
    group.insert(TE::SnippetIdsKey, strings(ids));
    if (mode)
        group.insert(TE::ExceptionsModeKey, *mode);
    if (exceptions)
        group.insert(TE::ExceptionsKey, strings(*exceptions));
    return dict(group);
}

// A snippet "s<n>" with the identifier "u<n>" and the text "text <n>".
QVariant teSnippet(int n)
{
    // The richText entry holds only an RTF stub. The rows expect the plain "text n" strings as
    // expansions.
    return dict(
        { { TE::AbbreviationKey, QString("s%1").arg(n) }, { TE::PlainTextKey, QString("text %1").arg(n) },
            { TE::SnippetIdKey, QString("u%1").arg(n) }, { "richText", QByteArray("{\\rtf1 ignored}") } });
}

// A TextExpander root dictionary: the groups as given, plus one snippet per number in list order.
// This lets rows set the snippet order apart from the group order.
QVariant teFile(const QVariantList &groups, const QList<int> &snippets)
{
    QVariantList list;
    for (int n : snippets)
        list << teSnippet(n);
    return dict({ { TE::GroupsKey, groups }, { TE::SnippetsKey, list } });
}

// "Name(rule: apps)[shortcut=expansion, ...]" for each child group, space-separated.
QString describeChildren(const ShortcutNode &top)
{
    QStringList groups;
    for (const ShortcutNode::Ptr &group : top.childNodes()) {
        const ShortcutTreeNode &data = dataOf(group);
        QStringList shortcuts;
        for (const ShortcutNode::Ptr &shortcut : group->childNodes())
            shortcuts << dataOf(shortcut).name() + "=" + dataOf(shortcut).expansion()->convertToString();
        // A group without a rule prints -1. For example, rule 1 with apps Mail and Safari prints
        // "Work(1: Mail, Safari)[s1=text 1]".
        QString rule = QString::number(data.statusApp().value_or(-1));
        if (!data.selectedApps().isEmpty())
            rule += ": " + data.selectedApps().join(", ");
        groups << QString("%1(%2)[%3]").arg(data.name(), rule, shortcuts.join(", "));
    }
    return groups.join(' ');
}

// Converts the value to XML with PropertyList, parses it with libplist and writes it back in
// binary form. The binary row therefore feeds the importer the same content as the XML rows.
// libplist allocates the bytes, which are copied into the QByteArray before both buffers are
// freed.
QByteArray binaryPlist(const QVariant &value)
{
    const QByteArray xml = PropertyList::toXml(value).value();
    plist_t plist = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &plist);
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(plist, &bytes, &length);
    const QByteArray binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(plist);
    return binary;
}

} // namespace

// Each test gets fresh fakes, and the scratch folder holds the files each test writes.
class ImportersTest : public QObject
{
    Q_OBJECT

    ScratchFolder m_files;
    std::unique_ptr<AppFakes> m_fakes;

    // Writes the value as an XML property list into the scratch folder and returns the file's
    // path.
    QString writePlist(const QString &name, const QVariant &value)
    {
        return m_files.write(name, PropertyList::toXml(value).value());
    }

    static QStringList expansionsOf(const ShortcutNode::Ptr &group)
    {
        QStringList expansions;
        for (const ShortcutNode::Ptr &child : group->childNodes())
            expansions << dataOf(child).expansion().value_or(QString("<none>")).convertToString();
        return expansions;
    }

    // A file an importer cannot use still yields a named, empty container with the given rule (0
    // unless stated) and no selected apps.
    static void verifyEmptyGroup(const ShortcutNode::Ptr &group, const QString &name, qint32 rule = 0)
    {
        QVERIFY(group);
        QCOMPARE(dataOf(group).name(), name);
        QVERIFY(dataOf(group).isContainer());
        QCOMPARE(dataOf(group).statusApp(), std::optional<qint32>(rule));
        QVERIFY(dataOf(group).selectedApps().isEmpty());
        QVERIFY(group->isLeaf());
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        MSettings::instance().setIsInsertSpace(false);
    }
    void cleanup() { m_fakes.reset(); }

    void ahk_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expansions");
        const QStringList both { "by the way", "on my way" };
        // Each line feed ends an entry. Without a final feed the last line is dropped, so the next
        // row keeps only "btw". A carriage return before the feed stays in the expansion.
        QTest::newRow("two lines") << QByteArray("::btw::by the way\n::omw::on my way\n")
                                   << QStringList { "btw", "omw" } << both;
        QTest::newRow("no final line feed") << QByteArray("::btw::by the way\n::omw::on my way")
                                            << QStringList { "btw" } << QStringList { "by the way" };
        QTest::newRow("Windows line ends")
            << QByteArray("::btw::by the way\r\n::omw::on my way\r\n") << QStringList { "btw", "omw" }
            << QStringList { "by the way\r", "on my way\r" };
        // The rows show two units skipped before the abbreviation. So ":*:btw" yields ":btw", and
        // an empty line before "::omw" shifts the skip, giving ":omw".
        QTest::newRow("an option between the first colons")
            << QByteArray(":*:btw::by the way\n") << QStringList { ":btw" } << QStringList { "by the way" };
        // A line starting with ";" still becomes an entry; it reuses the previous abbreviation and
        // takes the rest of the line as its expansion.
        QTest::newRow("a comment line keeps the abbreviation")
            << QByteArray("::btw::by the way\n; a note\n::omw::on my way\n")
            << QStringList { "btw", "btw", "omw" } << QStringList { "by the way", "a note", "on my way" };
        QTest::newRow("an empty line shifts the skipped units")
            << QByteArray("::btw::by the way\n\n::omw::on my way\n") << QStringList { "btw", ":omw" } << both;
        // With a third "::" in the line, the name becomes "by" and the expansion "the way", and
        // "btw" is lost.
        QTest::newRow(":: inside an expansion")
            << QByteArray("::btw::by::the way\n") << QStringList { "by" } << QStringList { "the way" };
        QTest::newRow("a line feed first")
            << QByteArray("::\n::btw::by the way\n") << QStringList { "btw" } << QStringList { "by the way" };
        QTest::newRow("a comment before any abbreviation")
            << QByteArray("; my snippets\n::btw::by the way\n") << QStringList { "btw" }
            << QStringList { "by the way" };
        // An expansion of 300 units comes through whole.
        QTest::newRow("a 300-unit expansion") << "::long::" + QByteArray(300, 'x') + "\n"
                                              << QStringList { "long" } << QStringList { QString(300, 'x') };
        QTest::newRow("a line feed as the last unit")
            << QByteArray("::btw::by the way\n") << QStringList { "btw" } << QStringList { "by the way" };
        QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBF::btw::by the way\n")
                                           << QStringList { "btw" } << QStringList { "by the way" };
        // A file shorter than one entry, bytes that are not valid UTF-8, or a missing file all
        // give an empty group. That group is still named AHK::GroupName and still applies to all
        // apps.
        QTest::newRow("a 2-unit file") << QByteArray("::") << QStringList() << QStringList();
        QTest::newRow("no UTF-8") << QByteArray("::btw::caf\xE9\n") << QStringList() << QStringList();
        QTest::newRow("a missing file") << QByteArray() << QStringList() << QStringList();
    }

    void ahk()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expansions);
        // An empty contents column stands for a missing file: only a path is made, and nothing is
        // written.
        const QString path
            = contents.isEmpty() ? m_files.filePath("missing.ahk") : m_files.write("hot.ahk", contents);
        const ShortcutNode::Ptr group = AHK::importWithPath(path);
        QCOMPARE(dataOf(group).name(), AHK::GroupName);
        QCOMPARE(dataOf(group).statusApp(), std::optional<qint32>(ShortcutTreeNode::AllApps));
        QCOMPARE(ShortcutSamples::names(group->childNodes()), names);
        QCOMPARE(expansionsOf(group), expansions);
    }

    void textExpander_data()
    {
        QTest::addColumn<QVariant>("file");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("children");
        const QVariant mode1
            = teFile({ teGroup("Work", { "u1" }, 1, QStringList { "Safari", "Mail", "Safari" }) }, { 1 });
        // The repeated app collapses: Safari, Mail, Safari comes back as "Mail, Safari".
        QTest::newRow("mode 1 with Safari, Mail, Safari")
            << mode1 << false << "Work(1: Mail, Safari)[s1=text 1]";
        QTest::newRow("a binary plist") << mode1 << true << "Work(1: Mail, Safari)[s1=text 1]";
        // Mode 4 reads as rule 0 with its apps kept; another mode, such as 7, passes through
        // unchanged.
        QTest::newRow("mode 4 reads as all applications")
            << teFile({ teGroup("Work", { "u1" }, 4, QStringList { "Mail" }) }, { 1 }) << false
            << "Work(0: Mail)[s1=text 1]";
        QTest::newRow("another mode is kept")
            << teFile({ teGroup("Work", { "u1" }, 7) }, { 1 }) << false << "Work(7)[s1=text 1]";
        // Same-named groups merge into one. The merged group takes the rule of the group whose
        // snippet comes first in the file. s2 belongs to the second "Work", so the rule is "2:
        // Safari", and the snippets follow file order, s2 then s1.
        QTest::newRow("two groups named alike share the first one's rule") << teFile(
            { teGroup("Work", { "u1" }, 1, QStringList { "Mail" }),
                teGroup("Work", { "u2" }, 2, QStringList { "Safari" }) },
            { 2, 1 }) << false << "Work(2: Safari)[s2=text 2, s1=text 1]";
        // Group order follows the snippet list: u2 comes first, so B precedes A, although A is
        // listed first.
        QTest::newRow("groups in the order of their first snippet")
            << teFile({ teGroup("A", { "u1", "u3" }), teGroup("B", { "u2" }) }, { 2, 1, 3 }) << false
            << "B(0)[s2=text 2] A(0)[s1=text 1, s3=text 3]";
        // A group without a name gives each of its snippets a separate unnamed group with rule 0;
        // its mode and apps are dropped.
        QTest::newRow("a nameless group gives each snippet a group of its own")
            << teFile({ teGroup(std::nullopt, { "u1", "u2" }, 2, QStringList { "Mail" }) }, { 1, 2 }) << false
            << "(0)[s1=text 1] (0)[s2=text 2]";
        QTest::newRow("without a mode no applications")
            << teFile({ teGroup("A", { "u1" }, std::nullopt, QStringList { "Mail" }) }, { 1 }) << false
            << "A(0)[s1=text 1]";
        // When an id appears in two groups, the later group wins, and only B with its rule
        // appears.
        QTest::newRow("an identifier in two groups goes to the later") << teFile(
            { teGroup("A", { "u1" }, 1, QStringList { "Mail" }),
                teGroup("B", { "u1" }, 2, QStringList { "Safari" }) },
            { 1 }) << false << "B(2: Safari)[s1=text 1]";
        // A snippet no group claims (u9) gets an unnamed group of its own with rule 0. A group
        // whose ids match no snippet yields nothing.
        QTest::newRow("an orphan snippet")
            << teFile({ teGroup("A", { "u1" }) }, { 1, 9 }) << false << "A(0)[s1=text 1] (0)[s9=text 9]";
        QTest::newRow("a group without snippets gives none")
            << teFile({ teGroup("A", { "u1" }), teGroup("Empty", { "u5" }) }, { 1 }) << false
            << "A(0)[s1=text 1]";
        // Non-dictionary entries are skipped. The snippet with the numeric id 1 counts as having
        // no id and lands in an unnamed group. The real snippet u1 joins A, which has mode 2 but
        // no apps.
        QTest::newRow("values of other types read as missing") << QVariant::fromValue(
            OrderedDict { { TE::GroupsKey, QVariantList { "no group", teGroup("A", { "u1" }, 2) } },
                { TE::SnippetsKey,
                    QVariantList { 42,
                        dict({ { TE::AbbreviationKey, "s1" }, { TE::PlainTextKey, "text 1" },
                            { TE::SnippetIdKey, 1 } }),
                        teSnippet(1) } } }) << false << "(0)[s1=text 1] A(2)[s1=text 1]";
        // A root that is an array yields a top group with no children.
        QTest::newRow("an array root") << QVariant(QVariantList { teSnippet(1) }) << false << "";
    }

    void textExpander()
    {
        QFETCH(QVariant, file);
        QFETCH(bool, binary);
        QFETCH(QString, children);
        // The binary column picks the libplist binary writer instead of the XML one, over the same
        // content.
        const QString path = binary ? m_files.write("Settings.textexpander", binaryPlist(file))
                                    : writePlist("Settings.textexpander", file);
        const ShortcutNode::Ptr top = TextExpander::importWithPath(path);
        QCOMPARE(dataOf(top).name(), TE::TopGroupName);
        QCOMPARE(dataOf(top).statusApp(), std::optional<qint32>(ShortcutTreeNode::AllApps));
        QCOMPARE(describeChildren(*top), children);
    }

    void textExpanderFilesThatCannotServe()
    {
        // A missing .textexpander path yields a group with the importer's own missing-file name
        // and rule. Unreadable content yields the ordinary top group with rule 0.
        verifyEmptyGroup(TextExpander::importWithPath(m_files.filePath("none.textexpander")),
            TextExpander::MissingFileGroupName, TextExpander::MissingFileRule);
        verifyEmptyGroup(
            TextExpander::importWithPath(m_files.write("bad.textexpbackup", "no plist")), TE::TopGroupName);
    }

    void typeIt4Me()
    {
        // p1 is plain text. r1 carries a flat RTFD with real RTF, so it comes out styled. The
        // string entry is skipped. d1's RTFD is cut short and n1's holds no RTF, so both fall back
        // to their plain text with an info message.
        const QVariantList clippings {
            dict({ { TypeIt4MeImport::AbbreviationKey, "p1" },
                { TypeIt4MeImport::PlainTextKey, "plain one" } }),
            dict({ { TypeIt4MeImport::AbbreviationKey, "r1" }, { TypeIt4MeImport::PlainTextKey, "bold" },
                { TypeIt4MeImport::RtfdKey, FlatRtfdWriter::withText("{\\rtf1\\ansi \\b bold}") } }),
            "no clipping",
            dict({ { TypeIt4MeImport::AbbreviationKey, "d1" }, { TypeIt4MeImport::PlainTextKey, "kept" },
                { TypeIt4MeImport::RtfdKey, QByteArray("rtfd but cut") } }),
            dict({ { TypeIt4MeImport::AbbreviationKey, "n1" }, { TypeIt4MeImport::PlainTextKey, "no RTF" },
                { TypeIt4MeImport::RtfdKey, FlatRtfdWriter::withText("plain words") } }),
        };
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("cannot be read.*plain text is taken instead"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("is no RTF.*plain text is taken instead"));
        const ShortcutNode::Ptr group = TypeIt4MeImport::importWithPath(
            writePlist("My Clippings.v2.typeit4me", dict({ { TypeIt4MeImport::ClippingsKey, clippings } })));
        // The group is named after the file with only its last suffix removed.
        QCOMPARE(dataOf(group).name(), QString("My Clippings.v2"));
        QCOMPARE(ShortcutSamples::names(group->childNodes()), (QStringList { "p1", "r1", "d1", "n1" }));
        QCOMPARE(expansionsOf(group), (QStringList { "plain one", "bold", "kept", "no RTF" }));
        // boolScp and flag are both true only for r1, the one styled clipping.
        const QList<bool> styled { false, true, false, false };
        for (qsizetype i = 0; i < styled.size(); ++i) {
            QCOMPARE(dataOf(group->childNodes().at(i)).boolScp(), styled.at(i));
            QCOMPARE(dataOf(group->childNodes().at(i)).flag(), styled.at(i));
        }
        QCOMPARE(*dataOf(group->childNodes().at(1)).expansion()->styled(), StyledSamples::bold("bold"));
    }

    void typeIt4MeFilesWithoutClippings_data()
    {
        QTest::addColumn<QVariant>("file");
        // A dictionary without the clippings key and an array root each give an empty group named
        // after the file, "Empty".
        QTest::newRow("no Clippings") << dict({ { "Other", QVariantList { 1 } } });
        QTest::newRow("an array root")
            << QVariant(QVariantList { dict({ { TypeIt4MeImport::AbbreviationKey, "a" } }) });
    }

    void typeIt4MeFilesWithoutClippings()
    {
        QFETCH(QVariant, file);
        verifyEmptyGroup(TypeIt4MeImport::importWithPath(writePlist("Empty.typeit4me", file)), "Empty");
    }

    void textReplacements()
    {
        // Only omw and thx carry both a shortcut and a string phrase. Entries missing either, a
        // non-dictionary entry and a numeric phrase are all skipped.
        const QVariantList entries {
            dict({ { SysShortImport::ShortcutKey, "omw" }, { SysShortImport::PhraseKey, "On my way!" } }),
            dict({ { SysShortImport::ShortcutKey, "nophrase" } }),
            dict({ { SysShortImport::PhraseKey, "no shortcut" } }),
            "no entry",
            dict({ { SysShortImport::ShortcutKey, "ty" }, { SysShortImport::PhraseKey, 3 } }),
            dict({ { SysShortImport::ShortcutKey, "thx" }, { SysShortImport::PhraseKey, "thank you" } }),
        };
        const QString path = writePlist("Text Substitutions.plist", entries);
        // The exact info message must report 2; any other count fails the test through
        // ignoreMessage.
        QTest::ignoreMessage(
            QtInfoMsg, qPrintable(QString("Imported 2 text replacements from %1").arg(path)));
        const ShortcutNode::Ptr group = SysShortImport::importWithPath(path);
        QCOMPARE(dataOf(group).name(), QString("Text Substitutions"));
        QCOMPARE(ShortcutSamples::names(group->childNodes()), (QStringList { "omw", "thx" }));
        QCOMPARE(expansionsOf(group), (QStringList { "On my way!", "thank you" }));
    }

    void textReplacementsThatCannotServe()
    {
        // A dictionary root instead of an array, and a missing file, each give an empty group
        // named after the file's base name.
        verifyEmptyGroup(
            SysShortImport::importWithPath(writePlist("Dict.plist", dict({ { "shortcut", "a" } }))), "Dict");
        verifyEmptyGroup(SysShortImport::importWithPath(m_files.filePath("Missing.plist")), "Missing");
    }

    // Missing files show which importer a name goes to: each names its empty group its own way.
    void dispatchBySuffix_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("group"); // empty: no importer
        QTest::newRow(".ahk") << "x.ahk" << AHK::GroupName;
        QTest::newRow(".textexpander") << "x.textexpander" << TextExpander::MissingFileGroupName;
        QTest::newRow(".textexpbackup") << "x.textexpbackup" << TextExpander::MissingFileGroupName;
        QTest::newRow(".typeit4me") << "typed.typeit4me"
                                    << "typed";
        QTest::newRow(".plist") << "replaced.plist"
                                << "replaced";
        // Suffix matching is case-sensitive, so ".AHK" and ".Plist" find no importer, and neither
        // does a bare "ahk" with no suffix.
        QTest::newRow(".AHK is ignored") << "x.AHK"
                                         << "";
        QTest::newRow(".Plist is ignored") << "x.Plist"
                                           << "";
        QTest::newRow(".tallowfen") << "x.tallowfen"
                                    << "";
        QTest::newRow("no suffix") << "ahk"
                                   << "";
    }

    void dispatchBySuffix()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, group);
        const QString path = m_files.filePath(fileName);
        // canImport must agree with whether any importer ran. A null result compares as an empty
        // name.
        QCOMPARE(MKImport::canImport(path), !group.isEmpty());
        const ShortcutNode::Ptr imported = MKImport::importWithPath(path);
        QCOMPARE(imported ? dataOf(imported).name() : QString(), group);
    }

    void anImportedGroupIsAppendedAndExpandsAtOnce()
    {
        MDict &dict = MDict::instance();
        // The tree starts with one group, "Mine", so the import must land second.
        dict.setMyShortcuts(ShortcutNodeList { MKImport::newGroup("Mine") });
        QSignalSpy inserted(&dict, &MDict::nodeInserted);
        const ShortcutNode::Ptr group
            = MKImport::importIntoTree(m_files.write("hot.ahk", "::btw::by the way\n"));
        QCOMPARE(dict.myShortcuts(), (ShortcutNodeList { dict.myShortcuts().first(), group }));
        QCOMPARE(inserted.size(), 1);
        const auto expansion = toDict::findExpansionForShortcut(*dict.myShortcuts().last(), "btw", "Any");
        QCOMPARE(expansion, std::optional<PlainOrStyledText>(QString("by the way")));

        // A .txt file has no importer, so nothing is returned and the tree keeps its two groups.
        QVERIFY(!MKImport::importIntoTree(m_files.write("hot.txt", "::omw::on my way\n")));
        QCOMPARE(dict.myShortcuts().size(), 2);
    }

    void importedShortcutsAreMadeLikeNewOnes_data()
    {
        QTest::addColumn<bool>("insertSpace");
        QTest::newRow("InsertSpace on") << true;
        QTest::newRow("InsertSpace off") << false;
    }

    void importedShortcutsAreMadeLikeNewOnes()
    {
        QFETCH(bool, insertSpace);
        MSettings::instance().setIsInsertSpace(insertSpace);
        // This clipping has RTFD but no plain text, and it still yields a styled shortcut.
        const QVariantList clippings { dict({ { TypeIt4MeImport::AbbreviationKey, "r1" },
            { TypeIt4MeImport::RtfdKey, FlatRtfdWriter::withText("{\\rtf1 \\b bold}") } }) };
        const ShortcutNodeList shortcuts {
            AHK::importWithPath(m_files.write("a.ahk", "::btw::by the way\n"))->childNodes().first(),
            TypeIt4MeImport::importWithPath(
                writePlist("t.typeit4me", dict({ { TypeIt4MeImport::ClippingsKey, clippings } })))
                ->childNodes()
                .first(),
            SysShortImport::importWithPath(
                writePlist("s.plist", QVariantList { dict({ { "shortcut", "a" }, { "phrase", "b" } }) }))
                ->childNodes()
                .first(),
        };
        const QList<bool> styled { false, true, false };
        // Each importer's first shortcut must follow the current InsertSpace setting, have an
        // empty label and not be a container. Its flag is set only for the styled TypeIt4Me one.
        for (qsizetype i = 0; i < shortcuts.size(); ++i) {
            const ShortcutTreeNode &data = dataOf(shortcuts.at(i));
            QCOMPARE(data.shouldInsertSpace(), insertSpace);
            QCOMPARE(data.label(), std::optional<QString>(""));
            QCOMPARE(data.flag(), styled.at(i));
            QVERIFY(!data.isContainer());
        }
    }
};

TALLOWFEN_TEST_MAIN(ImportersTest)
#include "tst_importers.moc"
