#pragma once

#include "foundation/BackgroundFileWriter.h"
#include "foundation/Result.h"
#include "foundation/SearchPredicate.h"
#include "model/ShortcutTreeNode.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The one shortcut tree of the running program: the root nodes in order, the
// search filter of the Shortcuts tab and the shortcut file behind them. It is
// made (and the shortcut file loaded) at first use; the engine's environment
// looks typed words up in its roots. Every change of the tree goes through the
// operations below, which tell the lists which rows changed and have the
// shortcut file written again within SaveDelay, away from the main thread, so
// a crash loses at most that much. Main thread only.
class MDict : public QObject
{
    Q_OBJECT

public:
    static inline const QString ContentChangedNotification
        = QStringLiteral("ShortcutDictContentChangedNotification");
    static inline const QString DemoGroupName = QStringLiteral("Demo Shortcuts");
    static inline const QString ZimroGroupName = QStringLiteral("Zimro");
    static constexpr const char *LoadLog = "loadDataWithPath : %s ";
    static constexpr const char *SaveLog = "saveDictionary writeToFile : %s";
    static inline const QString SaveFailedTitle = QStringLiteral("Shortcuts");
    static inline const QString SaveFailedText
        = QStringLiteral("The shortcuts could not be saved to %1 (%2). The file there was kept as it was.");

    using Roots = std::shared_ptr<ShortcutNodeList>;

    // How long after a change the shortcut file is written; the changes of that time make one write.
    static constexpr std::chrono::milliseconds SaveDelay { 300 };

    static MDict &instance();
    // Drops the instance, so the next use loads the shortcut file again.
    static void resetForTesting();

    ~MDict() override;

    // The roots as stored, unfiltered. The array given to setMyShortcuts is
    // this very array, so changes made to it through either side are shared.
    const ShortcutNodeList &myShortcuts() const { return *m_roots; }
    static const ShortcutNodeList &mainContent() { return instance().myShortcuts(); }
    // Replaces the whole tree: keeps the array itself, then posts ContentChangedNotification.
    void setMyShortcuts(Roots roots);
    void setMyShortcuts(const ShortcutNodeList &roots);

    // A parent of null stands for the roots. Rows are clamped to the list.
    // Each structural change posts ContentChangedNotification. Nodes are taken
    // by value: the caller's pointers may live in the lists that change.
    // Inserts a node (a node of the tree already is moved there instead).
    void insertNode(ShortcutNode::Ptr node, ShortcutNode::Ptr parent, qsizetype row);
    // Takes the node out of the tree; a node not in the tree is left alone.
    void removeNode(ShortcutNode::Ptr node);
    // Moves a node of the tree so it stands at the row of the parent's list
    // (counted without it); never into itself or its own children.
    void moveNode(ShortcutNode::Ptr node, ShortcutNode::Ptr parent, qsizetype row);
    // Changes a node's data through the edit and tells the lists, and the
    // editor when the edit made the expansion styled. Posts nothing: the
    // tree's shape stays.
    void updateNode(const ShortcutNode::Ptr &node, const std::function<void(ShortcutTreeNode &)> &edit);
    // Whether the node is one of the roots or below one.
    bool holds(const ShortcutNode::Ptr &node) const;

    // Reads a shortcut file into new root nodes without touching the tree.
    // Missing and unreadable files give no roots; an unreadable shortcut file
    // is moved aside, so that the next save cannot write over it.
    ShortcutNodeList loadDataWithPath(const QString &path);
    // Writes every root (the full tree; the filter does not apply) as an XML
    // shortcut file, replacing the file in one step, here and now. A failed
    // write keeps the old file and tells the user in an alert.
    Result<void> saveDictionary(const QString &path);

    // Absent until first set; the no-filter predicate shows everything.
    static const std::optional<SearchPredicate> &predicate();
    // Stores the predicate and posts ContentChangedNotification, even when it is unchanged.
    static void setPredicate(const std::optional<SearchPredicate> &predicate);

    // Whether a load since the instance was made met a root group named DemoGroupName.
    static bool DemoShortCutsExists();

    // Appends a group ZimroGroupName holding the records of the earlier
    // product's dictionary file as shortcuts. When the file is missing or
    // unreadable the roots stay as they are and the error says why. Nothing
    // is saved here.
    static Result<void> addShortCutsFromZimro();

signals:
    // Each change of the tree comes between an about-to signal, sent while the
    // tree is still as it was, and a done signal. A parent of null stands for
    // the roots; a move names the rows before and after it.
    void nodeAboutToBeInserted(const ShortcutNode *parent, int row);
    void nodeInserted(const ShortcutNode *parent, int row);
    void nodeAboutToBeRemoved(const ShortcutNode *parent, int row);
    void nodeRemoved(const ShortcutNode *parent, int row);
    void nodeAboutToBeMoved(
        const ShortcutNode *fromParent, int fromRow, const ShortcutNode *toParent, int toRow);
    void nodeMoved(const ShortcutNode *fromParent, int fromRow, const ShortcutNode *toParent, int toRow);
    void nodeChanged(const ShortcutNode *parent, int row);
    // An edit turned the node's styled switch on (ShortcutTreeNode::takeMadeStyled);
    // sent after nodeChanged.
    void expansionMadeStyled(const ShortcutNode *parent, int row);
    void treeAboutToBeReset();
    void treeReset();

private:
    friend class ModelObjects;
    MDict();
    // Sets the roots to the shortcut file's, without writing them back.
    void loadShortcutFile();
    void resetRoots(Roots roots);
    // The shortcut file is written again soon.
    void saveSoon();
    // Copies of the nodes, turned into the shortcut file on the writing thread.
    BackgroundFileWriter::Snapshot snapshot() const;
    void backgroundSaveEnded(bool ok, const QString &error);
    void tellSaveFailed(const QString &path, const QString &error) const;
    const ShortcutNodeList &siblingsOf(const ShortcutNode::Ptr &parent) const;
    int rowOf(const ShortcutNode::Ptr &node) const;
    // Takes the node out of its list, and puts it into one, without signals.
    void detach(const ShortcutNode::Ptr &node);
    void attach(const ShortcutNode::Ptr &node, const ShortcutNode::Ptr &parent, qsizetype row);

    Roots m_roots;
    std::optional<SearchPredicate> m_predicate;
    BackgroundFileWriter m_writer;
    // A failing disk is told once, not after every change.
    bool m_saveFailureTold = false;
    bool m_demoShortcutsExist = false;
};
