/*
 * Tests TreeNode<QString> links between parents and children: moving a child to a new parent,
 * index paths and lookup by path, nodes sharing one represented object, removal, and a node
 * refused as its own child. Nodes are made with Node::create and linked with appendChild or
 * insertChild, which the tests expect to detach a child from any former parent.
 */
#include "TestMain.h"
#include "foundation/TreeNode.h"

using Node = TreeNode<QString>;

class TreeNodeTest : public QObject
{
    Q_OBJECT

private slots:
    void insertMovesChildFromFormerParent()
    {
        auto a = Node::create(std::make_shared<QString>("a"));
        auto b = Node::create(std::make_shared<QString>("b"));
        auto child = Node::create(std::make_shared<QString>("c"));
        a->appendChild(child);
        // Index 99 is far past the end, yet the child is still inserted, here as b's only child.
        b->insertChild(child, 99);
        QVERIFY(a->isLeaf());
        QCOMPARE(b->childNodes().size(), 1);
        QCOMPARE(child->parentNode(), b);
    }

    void indexPathAndDescendantAgree()
    {
        auto root = Node::create();
        for (int i = 0; i < 3; ++i)
            root->appendChild(Node::create());
        auto leaf = Node::create(std::make_shared<QString>("leaf"));
        root->childNodes().at(2)->insertChild(leaf, 0);
        QCOMPARE(leaf->indexPath(), QList<int>({ 2, 0 }));
        QCOMPARE(root->descendant({ 2, 0 }), leaf);
        // Both a path past the last child and a negative index give no node.
        QVERIFY(!root->descendant({ 3 }));
        QVERIFY(!root->descendant({ -1 }));
    }

    void sharedObjectAndRemoval()
    {
        auto object = std::make_shared<QString>("x");
        auto root = Node::create();
        root->appendChild(Node::create(object));
        root->appendChild(Node::create(object));
        QCOMPARE(
            root->childNodes().at(0)->representedObject(), root->childNodes().at(1)->representedObject());
        auto removed = root->removeChild(0);
        QVERIFY(!removed->parentNode());
        // Removing at an index with no child returns null instead of a node.
        QVERIFY(!root->removeChild(5));
        root->childNodes().at(0)->removeFromParent();
        QVERIFY(root->isLeaf());
    }

    void aNodeIsNotItsOwnChild()
    {
        auto node = Node::create();
        node->appendChild(node);
        QVERIFY(node->isLeaf());
    }
};

TALLOWFEN_TEST_MAIN(TreeNodeTest)
#include "tst_treenode.moc"
