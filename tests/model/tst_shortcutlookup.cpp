/*
 * Builds one forest of rule groups and shortcuts once, in initTestCase, and shares it across every
 * test. The lookup rows check that findExpansionForShortcut and nodeForShortcut agree. The rows
 * show how statusApp rules work: 0 lets every app in, 1 lets in all but the listed apps, 2 only
 * the listed ones, and 3 turns the group off. Roots and children are searched in order, depth
 * first, and the first shortcut with the name ends the search. Further tests cover the
 * single-group rule check, exact list matching and the fact that rule edits take effect at once.
 */
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "model/findString.h"
#include "model/toDict.h"

Q_DECLARE_METATYPE(ShortcutNode::Ptr)

namespace S = ShortcutSamples;

// One tree holds every case; each row names a word, an application and the
// expansion that the lookup must answer ("-" for none).
class ShortcutLookupTest : public QObject
{
    Q_OBJECT

    ShortcutNodeList m_roots;
    // Filled by initTestCase, which runs before the data functions, so data rows can refer to
    // these groups.
    ShortcutNode::Ptr m_mailExcluded, m_all, m_notesExcluded, m_notesNested, m_never, m_everywhere, m_off;

    static QString found(const std::optional<PlainOrStyledText> &expansion)
    {
        // An absent expansion shows as "-", the row's mark for no answer.
        return expansion ? expansion->convertToString() : QString("-");
    }

private slots:
    void initTestCase()
    {
        m_mailExcluded = S::group(1, { "Mail" }, { S::shortcut("addr", QString("addr, not in Mail")) });
        m_all = S::group(0, {},
            { S::shortcut("addr", QString("addr everywhere")), S::shortcut("twin", QString("first twin")),
                S::group(0, {}, { S::shortcut("deep", QString("deep, nested group")) }),
                S::shortcut("deep", QString("deep, after the nested group")),
                S::shortcut("twin", QString("second twin")) });
        auto safariOnly = S::group(2, { "Safari" }, { S::shortcut("web", QString("web in Safari")) });
        m_notesNested = S::group(2, { "Notes", "Safari" }, { S::shortcut("note", QString("note")) });
        // A group that lets only Notes and Safari in, nested inside a group that keeps Notes out.
        m_notesExcluded = S::group(1, { "Notes" }, { m_notesNested });
        m_never = S::group(2, {}, { S::shortcut("never", QString("never")) });
        m_everywhere = S::group(1, {}, { S::shortcut("everywhere", QString("everywhere")) });
        m_off = S::group(3, {}, { S::shortcut("off", QString("off")) });
        auto withoutExpansion
            = S::group(0, {}, { S::shortcut("", QString("empty name")), S::shortcut("noexp", {}) });
        auto later = S::group(0, {},
            { S::shortcut("noexp", QString("noexp, later root")),
                S::shortcut("twin", QString("later root twin")) });
        // A default-made node has no rule set and counts as open to all apps.
        auto defaultGroup = ShortcutNode::create(std::make_shared<ShortcutTreeNode>());
        defaultGroup->appendChild(S::shortcut("plain", QString("in a group without rule")));
        // Root order decides ties: a later root answers only when no earlier root has the name.
        m_roots = { m_mailExcluded, m_all, S::group(0, {}, { safariOnly }), m_notesExcluded, m_never,
            m_everywhere, m_off, withoutExpansion, later, S::shortcut("rooted", QString("at the root")),
            defaultGroup };
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("expansion");
        QTest::newRow("excluded app goes on to the next group") << "addr"
                                                                << "Mail"
                                                                << "addr everywhere";
        QTest::newRow("other app takes the first group") << "addr"
                                                         << "TextEdit"
                                                         << "addr, not in Mail";
        QTest::newRow("app names compare with case") << "addr"
                                                     << "mail"
                                                     << "addr, not in Mail";
        // With no app, a rule 1 group is still searched, as the row shows.
        QTest::newRow("absent app still searches rule 1") << "addr" << QString() << "addr, not in Mail";
        QTest::newRow("words compare with case") << "Addr"
                                                 << "TextEdit"
                                                 << "-";
        QTest::newRow("earlier child wins") << "twin"
                                            << "TextEdit"
                                            << "first twin";
        QTest::newRow("nested group before a sibling") << "deep"
                                                       << "TextEdit"
                                                       << "deep, nested group";
        QTest::newRow("nested rule 2 lets its app in") << "web"
                                                       << "Safari"
                                                       << "web in Safari";
        QTest::newRow("nested rule 2 keeps others out") << "web"
                                                        << "Mail"
                                                        << "-";
        QTest::newRow("absent app skips rule 2") << "web" << QString() << "-";
        QTest::newRow("outer rule lets the app in") << "note"
                                                    << "Safari"
                                                    << "note";
        QTest::newRow("outer rule 1 hides the nested group") << "note"
                                                             << "Notes"
                                                             << "-";
        QTest::newRow("rule 2 with no apps never") << "never"
                                                   << "TextEdit"
                                                   << "-";
        QTest::newRow("rule 1 with no apps everywhere") << "everywhere"
                                                        << "TextEdit"
                                                        << "everywhere";
        QTest::newRow("rule 1 with no apps, absent app") << "everywhere" << QString() << "everywhere";
        QTest::newRow("rule 3 switches the group off") << "off"
                                                       << "TextEdit"
                                                       << "-";
        QTest::newRow("empty word finds no empty name") << ""
                                                        << "TextEdit"
                                                        << "-";
        QTest::newRow("absent word") << QString() << "TextEdit"
                                     << "-";
        // The node and its expansion come from one search: a later shortcut of the name is not asked.
        QTest::newRow("a shortcut without expansion ends the search") << "noexp"
                                                                      << "TextEdit"
                                                                      << "-";
        QTest::newRow("shortcut at the root") << "rooted"
                                              << "Anything"
                                              << "at the root";
        QTest::newRow("shortcut at the root, absent app") << "rooted" << QString() << "at the root";
        QTest::newRow("group without rule counts as all apps") << "plain"
                                                               << "TextEdit"
                                                               << "in a group without rule";
        QTest::newRow("a group is not found by its name") << "Group"
                                                          << "TextEdit"
                                                          << "-";
    }

    void lookup()
    {
        QFETCH(QString, word);
        QFETCH(QString, app);
        QFETCH(QString, expansion);
        QCOMPARE(found(findString::findExpansionForShortcut(m_roots, word, app)), expansion);
        const auto node = findString::nodeForShortcut(m_roots, word, app);
        // Where an answer exists, the node found has that name; noexp is found as a node even
        // though it has no expansion.
        if (expansion == "-" && word != "noexp")
            QVERIFY(!node);
        else
            QCOMPARE(node->name(), word);
    }

    void nodeLookupStopsAtAShortcutWithoutExpansion()
    {
        const auto node = findString::nodeForShortcut(m_roots, "noexp", "TextEdit");
        QVERIFY(node);
        QVERIFY(!node->expansion());
        // The expansion lookup in that single group also gives nothing, since the first noexp has
        // no expansion.
        QVERIFY(!toDict::findExpansionForShortcut(*m_roots.at(7), "noexp", "TextEdit"));
    }

    void isEnableShortcutForAppName_data()
    {
        QTest::addColumn<ShortcutNode::Ptr>("group");
        QTest::addColumn<QString>("app");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("rule 1, listed") << m_mailExcluded << "Mail" << false;
        QTest::newRow("rule 1, not listed") << m_mailExcluded << "TextEdit" << true;
        QTest::newRow("rule 0") << m_all << "TextEdit" << true;
        // The per-group check answers false for an absent or empty app, even under rule 0 or an
        // empty rule 1.
        QTest::newRow("absent app") << m_all << QString() << false;
        QTest::newRow("empty app") << m_everywhere << "" << false;
        QTest::newRow("rule 2, no apps") << m_never << "TextEdit" << false;
        QTest::newRow("rule 1, no apps") << m_everywhere << "TextEdit" << true;
        QTest::newRow("rule 3") << m_off << "TextEdit" << false;
        // Only this group's own rule is read, so Notes passes even though the enclosing group
        // keeps it out.
        QTest::newRow("only this group's rule counts") << m_notesNested << "Notes" << true;
    }

    void isEnableShortcutForAppName()
    {
        QFETCH(ShortcutNode::Ptr, group);
        QFETCH(QString, app);
        QTEST(toDict::isEnableShortcutForAppName(*group, app), "enabled");
    }

    void hasStringItemIsExact()
    {
        const QStringList list { "Mail", "Safari" };
        // Matching is exact: case differences and prefixes do not count, and an empty list holds
        // nothing.
        QVERIFY(findString::hasStringItem(list, "Safari"));
        QVERIFY(!findString::hasStringItem(list, "safari"));
        QVERIFY(!findString::hasStringItem(list, "Saf"));
        QVERIFY(!findString::hasStringItem({}, "Mail"));
    }

    void ruleEditsTakeEffectAtOnce()
    {
        // Rules are read at lookup time, so switching rule 3 to 0 opens the group at once; it is
        // set back because the tree is shared by every test.
        m_off->representedObject()->setStatusApp(0);
        QCOMPARE(found(findString::findExpansionForShortcut(m_roots, "off", "TextEdit")), QString("off"));
        m_off->representedObject()->setStatusApp(3);
    }
};

TALLOWFEN_TEST_MAIN(ShortcutLookupTest)
#include "tst_shortcutlookup.moc"
