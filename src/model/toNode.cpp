/*
 * Builds a shortcut tree from dictionaries written by toDict, reading every value defensively.
 * readNode makes each node's data with nodeData and then walks "childNodes" recursively, counting
 * depth so that nesting stops at MaximumDepth. nodeData reads each key through typed helpers that
 * turn a value of the wrong type into false, 0, no string or an empty list. It reads the expansion
 * through readExpansion and stores an unreadable one unchanged, so writing the tree back keeps it.
 */
#include "toNode.h"

#include "foundation/KeyedUnarchiver.h"
#include "foundation/Logging.h"
#include "model/toDictFile.h"

#include <QStringList>

namespace {

// Only bool, 64-bit integer and double values count, so a double 1.0 reads true and the string
// "true" reads false.
bool boolValue(const OrderedDict &dict, const QString &key)
{
    const QVariant value = dict.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toBool();
    default:
        return false;
    }
}

qint64 integerValue(const OrderedDict &dict, const QString &key)
{
    const QVariant value = dict.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        // A double is clamped to the 32-bit range and then truncated: 3.9 reads 3, and 1e12 reads
        // 2147483647.
        return qint64(std::clamp(value.toDouble(), -2147483648.0, 2147483647.0));
    default:
        return 0;
    }
}

std::optional<QString> stringValue(const OrderedDict &dict, const QString &key)
{
    const QVariant value = dict.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

QStringList stringList(const OrderedDict &dict, const QString &key)
{
    QStringList strings;
    // Items that are not strings are dropped, so ["a", 3, "b"] reads as ["a", "b"].
    for (const QVariant &item : dict.value(key).toList()) {
        if (item.typeId() == QMetaType::QString)
            strings.append(item.toString());
    }
    return strings;
}

// The expansion read from its file value; false when the value cannot be read.
bool readExpansion(const QVariant &value, std::optional<PlainOrStyledText> &expansion, QString &error)
{
    // A missing key means no expansion, which is not an error.
    if (!value.isValid())
        return true;
    if (value.typeId() == QMetaType::QString) {
        expansion = value.toString();
        return true;
    }
    if (value.typeId() != QMetaType::QByteArray) {
        error = QStringLiteral("it is a %1").arg(QString::fromLatin1(value.metaType().name()));
        return false;
    }
    // A byte array is treated as a keyed archive and unarchived.
    const Result<QVariant> unarchived = KeyedUnarchiver::unarchiveObject(value.toByteArray());
    if (!unarchived) {
        error = unarchived.error();
        return false;
    }
    const QVariant &root = unarchived.value();
    if (root.metaType() == QMetaType::fromType<StyledText>())
        expansion = root.value<StyledText>();
    else if (root.typeId() == QMetaType::QString)
        expansion = root.toString();
    else if (root.isValid()) {
        error = QStringLiteral("the archive holds a %1").arg(QString::fromLatin1(root.metaType().name()));
        return false;
    }
    return true;
}

std::shared_ptr<ShortcutTreeNode> nodeData(const OrderedDict &dict)
{
    const QVariant expansionValue = dict.value(toDict::ExpansionKey);
    std::optional<PlainOrStyledText> expansion;
    QString error;
    const bool readable = readExpansion(expansionValue, expansion, error);
    // A missing name becomes a null string, which toDict writes back without a "name" key.
    const QString name = stringValue(dict, toDict::NameKey).value_or(QString());
    auto data = ShortcutTreeNode::nodeDataWithName(name, boolValue(dict, toDict::ContainerKey),
        boolValue(dict, toDict::SelectableKey), boolValue(dict, toDict::ExpandableKey),
        integerValue(dict, toDict::StatusAppKey), expansion, stringList(dict, toDict::SelectedAppsKey));
    data->setShouldInsertSpace(boolValue(dict, toDict::ShouldInsertSpaceKey));
    data->setLabel(stringValue(dict, toDict::LabelKey));
    // When the expansion is unreadable, the node gets no expansion and keeps the raw value;
    // toDict's expansionValue writes that raw value back.
    if (!readable) {
        qCWarning(lcModel).noquote()
            << QStringLiteral("The expansion of %1 cannot be read and is kept as it is: %2").arg(name, error);
        data->setUnreadableExpansion(expansionValue);
    }
    return data;
}

ShortcutNode::Ptr readNode(const OrderedDict &dict, int depth)
{
    ShortcutNode::Ptr node = ShortcutNode::create(nodeData(dict));
    const QVariant children = dict.value(toDict::ChildNodesKey);
    // Children are read whatever the container flag says; a missing or non-list value gives a
    // leaf.
    if (children.typeId() != QMetaType::QVariantList)
        return node;
    // The root is at depth 0, so all children of a node at depth MaximumDepth are dropped, with
    // one warning for each such node.
    if (depth >= toNode::MaximumDepth) {
        qCWarning(lcModel).noquote() << QStringLiteral(
            "Groups nest deeper than %1 levels; the deeper ones are left out")
                                            .arg(toNode::MaximumDepth);
        return node;
    }
    for (const QVariant &child : children.toList()) {
        if (child.metaType() != QMetaType::fromType<OrderedDict>()) {
            qCWarning(lcModel).noquote() << QStringLiteral("Skipping a child of %1 that is no dictionary")
                                                .arg(node->representedObject()->name());
            continue;
        }
        // The cast is sound because the metatype check above proved the variant holds an
        // OrderedDict.
        const OrderedDict *childDict = static_cast<const OrderedDict *>(child.constData());
        // Empty dictionaries, which is what toDict writes for nodes without data, are skipped.
        if (!childDict->isEmpty())
            node->appendChild(readNode(*childDict, depth + 1));
    }
    return node;
}

} // namespace

namespace toNode {

ShortcutNode::Ptr shortcutNodeFromDict(const OrderedDict &dict)
{
    return readNode(dict, 0);
}

} // namespace toNode
