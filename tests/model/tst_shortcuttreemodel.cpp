/*
 * Tests that the tree model over the MDict shortcut list follows each insert, move, edit, remove
 * and whole replacement made through MDict. It checks both the rows the model shows and that
 * persistent indexes follow their nodes. Each test starts from two groups, Mail with addr and sig
 * and Code with fn, built by group() and set on the shared MDict before the model is made over it.
 * shown() renders the model recursively so a whole tree compares as one string list, and a
 * QAbstractItemModelTester checks every model signal.
 */
#include "AppFakes.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "model/ShortcutTreeModel.h"

#include <QAbstractItemModelTester>

namespace S = ShortcutSamples;

class ShortcutTreeModelTest : public QObject
{
    Q_OBJECT

    AppFakes *m_fakes = nullptr;
    ShortcutTreeModel *m_model = nullptr;

    // All tests reach the same MDict singleton, so init() replaces its contents each time rather
    // than building a fresh dictionary.
    static MDict &dict() { return MDict::instance(); }

    // Builds a group node with one shortcut child per name, in the given order; each child's
    // expansion is "expansion of " followed by its shortcut.
    static ShortcutNode::Ptr group(const QString &name, const QStringList &shortcuts)
    {
        auto node = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, 0, {}));
        for (const QString &shortcut : shortcuts)
            node->appendChild(S::shortcut(shortcut, QString("expansion of ") + shortcut));
        return node;
    }

    // The tree as the model shows it: "group(child,child)" for each root.
    QStringList shown(const QModelIndex &parent = {}) const
    {
        QStringList names;
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            const QStringList children = shown(index);
            // A node with no children shows its name alone; for example the first root at the
            // start gives "Mail(addr,sig)".
            names << index.data().toString() + (children.isEmpty() ? "" : "(" + children.join(',') + ")");
        }
        return names;
    }

    // Reads from the dictionary, not the model, so a test can name a node by its position after
    // each change.
    ShortcutNode::Ptr root(int row) const { return dict().myShortcuts().at(row); }

private slots:
    void init()
    {
        m_fakes = new AppFakes;
        // The dictionary is filled before the model is made, so the model starts with these two
        // roots.
        dict().setMyShortcuts(ShortcutNodeList { group("Mail", { "addr", "sig" }), group("Code", { "fn" }) });
        m_model = new ShortcutTreeModel(dict());
        // Checks the model after every signal and reports through QtTest; parented to the model,
        // it is freed when cleanup() deletes the model.
        new QAbstractItemModelTester(
            m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_model);
    }

    void cleanup()
    {
        delete m_model;
        delete m_fakes;
    }

    void insertsAtTheTopKeepTheSelection()
    {
        const QPersistentModelIndex sig = m_model->index(1, 0, m_model->index(0, 0));
        // After this insert Mail is root(1), so the empty shortcut goes to the top of Mail and sig
        // moves down to row 2.
        dict().insertNode(group("New Group", {}), nullptr, 0);
        dict().insertNode(S::shortcut("", QString()), root(1), 0);
        QCOMPARE(shown(), (QStringList { "New Group", "Mail(,addr,sig)", "Code(fn)" }));
        QCOMPARE(sig.data().toString(), "sig");
        // The persistent index still maps to the same node, now the third child of Mail.
        QCOMPARE(m_model->nodeAt(sig), root(1)->childNodes().at(2));
    }

    void aShortcutMovesToTheTopOfAnotherGroup()
    {
        const QPersistentModelIndex sig = m_model->index(1, 0, m_model->index(0, 0));
        // Moves sig, child 1 of Mail, to the top of Code; the persistent index must follow it to
        // row 0 under Code.
        dict().moveNode(root(0)->childNodes().at(1), root(1), 0);
        QCOMPARE(shown(), (QStringList { "Mail(addr)", "Code(sig,fn)" }));
        QCOMPARE(sig.parent().data().toString(), "Code");
        QCOMPARE(sig.row(), 0);

        // Puts fn above sig inside Code, then moves Code to top-level row 0, so sig ends at row 1
        // under the first root.
        dict().moveNode(root(1)->childNodes().at(1), root(1), 0);
        dict().moveNode(root(1), nullptr, 0);
        QCOMPARE(shown(), (QStringList { "Code(fn,sig)", "Mail(addr)" }));
        QCOMPARE(sig.row(), 1);
        // indexOf maps a node back to its index: Mail is now root 1 and its first child addr sits
        // at row 0 under row 1.
        QCOMPARE(m_model->indexOf(root(1)->childNodes().first()), m_model->index(0, 0, m_model->index(1, 0)));
    }

    void editsAndRemovesReachTheRows()
    {
        QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
        dict().updateNode(
            root(0)->childNodes().first(), [](ShortcutTreeNode &data) { data.setName("address"); });
        // One rename gives exactly one dataChanged, and its first index is the renamed row, row 0
        // under Mail.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toModelIndex(), m_model->index(0, 0, m_model->index(0, 0)));

        // Removing sig and then the whole Code group leaves Mail with only its renamed child.
        dict().removeNode(root(0)->childNodes().at(1));
        dict().removeNode(root(1));
        QCOMPARE(shown(), QStringList { "Mail(address)" });
    }

    void aReplacedTreeIsShownWhole()
    {
        dict().setMyShortcuts(ShortcutNodeList { group("Restored", { "r" }) });
        QCOMPARE(shown(), QStringList { "Restored(r)" });
        // Clearing the singleton must also empty the model rather than leave stale rows.
        MDict::resetForTesting();
        QCOMPARE(m_model->rowCount(), 0);
    }
};

TALLOWFEN_TEST_MAIN(ShortcutTreeModelTest)
#include "tst_shortcuttreemodel.moc"
