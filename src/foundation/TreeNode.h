#pragma once

#include <QList>
#include <algorithm>
#include <memory>

// A node of an ordered tree: one shared represented object, ordered children
// and a link to the parent. Nodes are always held by shared pointers; the
// parent link is weak so a tree frees itself when its roots are dropped.
template<class T> class TreeNode : public std::enable_shared_from_this<TreeNode<T>>
{
    struct Private
    {
    };

public:
    using Ptr = std::shared_ptr<TreeNode>;

    TreeNode(Private, std::shared_ptr<T> object)
        : m_object(std::move(object))
    { }

    static Ptr create(std::shared_ptr<T> object = {})
    {
        return std::make_shared<TreeNode>(Private {}, std::move(object));
    }

    const std::shared_ptr<T> &representedObject() const { return m_object; }
    void setRepresentedObject(std::shared_ptr<T> object) { m_object = std::move(object); }

    Ptr parentNode() const { return m_parent.lock(); }
    const QList<Ptr> &childNodes() const { return m_children; }
    bool isLeaf() const { return m_children.isEmpty(); }

    // Inserts the child at the index (clamped to the valid range), taking it
    // away from its former parent first.
    void insertChild(Ptr child, qsizetype index)
    {
        if (!child || child.get() == this)
            return;
        child->removeFromParent();
        index = std::clamp<qsizetype>(index, 0, m_children.size());
        child->m_parent = this->weak_from_this();
        m_children.insert(index, std::move(child));
    }

    void appendChild(Ptr child) { insertChild(std::move(child), m_children.size()); }

    // Removes and returns the child at the index; null when out of range.
    Ptr removeChild(qsizetype index)
    {
        if (index < 0 || index >= m_children.size())
            return {};
        Ptr child = m_children.takeAt(index);
        child->m_parent.reset();
        return child;
    }

    void removeFromParent()
    {
        // The parent may hold the only reference: keep this node alive until it is detached.
        const Ptr self = this->shared_from_this();
        if (Ptr parent = parentNode())
            parent->removeChild(parent->m_children.indexOf(self));
        m_parent.reset();
    }

    // Positions from the root of this node's tree down to this node.
    QList<int> indexPath() const
    {
        QList<int> path;
        const TreeNode *node = this;
        while (Ptr parent = node->parentNode()) {
            path.prepend(int(parent->m_children.indexOf(node->shared_from_this())));
            node = parent.get();
        }
        return path;
    }

    // The node reached by following the positions down from this one; null when a position is out of range.
    Ptr descendant(const QList<int> &path)
    {
        Ptr node = this->shared_from_this();
        for (int index : path) {
            if (index < 0 || index >= node->m_children.size())
                return {};
            node = node->m_children.at(index);
        }
        return node;
    }

private:
    std::shared_ptr<T> m_object;
    std::weak_ptr<TreeNode> m_parent;
    QList<Ptr> m_children;
};
