/*
 * Turns a shortcut tree node and all its descendants into an ordered dictionary, makes a filtered
 * copy of a tree for a search predicate, and finds a named child. dictFromShortcutNode recurses
 * through the child nodes: it writes the common keys for every node, then the app and child keys
 * for a group or the expansion keys for a shortcut. expansionValue chooses the expansion's file
 * form: a string, a keyed archive, or the unreadable value kept from reading.
 * filterShortcutWithPredicate builds new tree nodes that share the data objects of the source
 * tree.
 */
#include "toDictFile.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/Logging.h"

namespace {

// What an absent expansion is written as: an archive whose root is nothing.
QByteArray nullArchive()
{
    // Archived once, on the first call, and reused after that; the root is an invalid QVariant.
    static const QByteArray archive = KeyedArchiver::archivedData(QVariant()).value();
    return archive;
}

QVariant expansionValue(const ShortcutTreeNode &shortcut)
{
    // An expansion that could not be read at load time is written back exactly as it was read.
    // This only happens when there is no readable expansion, so saving never loses it.
    if (!shortcut.expansion() && shortcut.unreadableExpansion().isValid())
        return shortcut.unreadableExpansion();
    const std::optional<PlainOrStyledText> &expansion = shortcut.expansion();
    if (!expansion)
        return nullArchive();
    if (const QString *plain = expansion->plain())
        return *plain;
    // If archiving styled text fails, the code logs the failure and writes the plain characters
    // instead.
    Result<QByteArray> archive = KeyedArchiver::archivedData(QVariant::fromValue(*expansion->styled()));
    if (archive)
        return std::move(archive).value();
    // Keeping the characters is better than writing nothing for the shortcut.
    qCCritical(lcModel).noquote() << QStringLiteral(
        "Cannot archive the styled expansion of %1, writing it plain: %2")
                                         .arg(shortcut.name(), archive.error());
    return expansion->convertToString();
}

void insertCommonKeys(OrderedDict &dict, const ShortcutTreeNode &data)
{
    // A null name leaves the key out, but an empty name is still written; the reader turns a
    // missing name back into a null one.
    if (!data.name().isNull())
        dict.insert(toDict::NameKey, data.name());
    dict.insert(toDict::ContainerKey, data.isContainer());
    dict.insert(toDict::ExpandableKey, data.isExpandable());
    dict.insert(toDict::SelectableKey, data.isSelectable());
}

} // namespace

namespace toDict {

bool accepts(const SearchPredicate &predicate, const ShortcutTreeNode &data)
{
    return predicate.evaluate([&data](SearchPredicate::Field field) {
        if (field == SearchPredicate::Field::Name)
            return data.name();
        // Any field other than Name is matched against the expansion's plain text; a shortcut
        // without an expansion matches against an empty string.
        return data.expansion() ? data.expansion()->convertToString() : QString();
    });
}

OrderedDict dictFromShortcutNode(const ShortcutNode &node)
{
    OrderedDict dict;
    const std::shared_ptr<ShortcutTreeNode> &data = node.representedObject();
    // A node without data becomes an empty dictionary, and the reader skips empty dictionaries
    // among the children.
    if (!data)
        return dict;
    insertCommonKeys(dict, *data);
    if (data->isContainer()) {
        dict.insert(SelectedAppsKey, data->selectedApps());
        // A group with no status app is written as AllApps.
        dict.insert(StatusAppKey, data->statusApp().value_or(ShortcutTreeNode::AllApps));
        QVariantList children;
        children.reserve(node.childNodes().size());
        for (const ShortcutNode::Ptr &child : node.childNodes())
            children.append(QVariant::fromValue(dictFromShortcutNode(*child)));
        dict.insert(ChildNodesKey, children);
    } else {
        dict.insert(ExpansionKey, expansionValue(*data));
        dict.insert(ShouldInsertSpaceKey, data->shouldInsertSpace());
        if (data->label())
            dict.insert(LabelKey, *data->label());
    }
    return dict;
}

ShortcutNode::Ptr filterShortcutWithPredicate(
    const ShortcutNode::Ptr &node, const std::optional<SearchPredicate> &predicate)
{
    if (!node)
        return {};
    // This check comes before the data check, so the no-filter predicate returns even a node
    // without data unchanged. An absent predicate keeps nothing.
    if (predicate && predicate->isNoFilter())
        return node;
    const std::shared_ptr<ShortcutTreeNode> &data = node->representedObject();
    if (!data || !predicate)
        return {};
    if (!data->isContainer())
        return accepts(*predicate, *data) ? ShortcutNode::create(data) : nullptr;
    // The copy is created only when a first descendant survives. A group with no surviving
    // descendants, including an empty group, returns null, and a group's own name is never tested.
    ShortcutNode::Ptr copy;
    for (const ShortcutNode::Ptr &child : node->childNodes()) {
        if (ShortcutNode::Ptr kept = filterShortcutWithPredicate(child, predicate)) {
            if (!copy)
                copy = ShortcutNode::create(data);
            copy->appendChild(std::move(kept));
        }
    }
    return copy;
}

ShortcutNode::Ptr findFirstChildNodeWithName(const ShortcutNode &node, const QString &name, bool andContainer)
{
    // An empty name finds nothing, even when a child's name is empty.
    if (name.isEmpty())
        return {};
    for (const ShortcutNode::Ptr &child : node.childNodes()) {
        const std::shared_ptr<ShortcutTreeNode> &data = child->representedObject();
        // Children without data are skipped.
        if (data && data->name() == name && data->isContainer() == andContainer)
            return child;
    }
    return {};
}

} // namespace toDict
