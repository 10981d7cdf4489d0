#include "ImportHelperTE2.h"

#include "backup/MKImport.h"
#include "backup/PlistValues.h"
#include "model/toDictFile.h"

#include <QHash>

namespace {

// What a snippet takes from the TextExpander group that lists it. The values
// are taken in this order and the first missing one ends the list, so a group
// without a name gives nothing, and one without a mode no applications.
struct GroupEntry
{
    std::optional<QString> name;
    std::optional<qint64> mode;
    std::optional<QStringList> exceptions;
};

GroupEntry entryOf(const OrderedDict &group)
{
    GroupEntry entry;
    entry.name = PlistValues::string(group.value(ImportHelperTE2::GroupNameKey));
    if (entry.name)
        entry.mode = PlistValues::integer(group.value(ImportHelperTE2::ExceptionsModeKey));
    if (entry.mode)
        entry.exceptions = PlistValues::strings(group.value(ImportHelperTE2::ExceptionsKey));
    return entry;
}

// Each snippet identifier with the entry of the last group that lists it.
QHash<QString, GroupEntry> groupTable(const OrderedDict &dict)
{
    QHash<QString, GroupEntry> table;
    for (const OrderedDict &group : PlistValues::dictionaries(dict.value(ImportHelperTE2::GroupsKey))) {
        const GroupEntry entry = entryOf(group);
        for (const QString &id :
            PlistValues::strings(group.value(ImportHelperTE2::SnippetIdsKey)).value_or(QStringList()))
            table.insert(id, entry);
    }
    return table;
}

// The child group of the top group that a snippet of this entry goes into, made when there is none.
ShortcutNode::Ptr childGroupFor(const ShortcutNode::Ptr &top, const GroupEntry &entry)
{
    const QString name = entry.name.value_or(QString());
    if (ShortcutNode::Ptr found = toDict::findFirstChildNodeWithName(*top, name, true))
        return found;
    qint64 rule = entry.mode.value_or(ShortcutTreeNode::AllApps);
    if (rule == ImportHelperTE2::IgnoredExceptionsMode)
        rule = ShortcutTreeNode::AllApps;
    QStringList apps = entry.exceptions.value_or(QStringList());
    apps.removeDuplicates();
    ShortcutNode::Ptr group = MKImport::newGroup(name, rule, apps);
    top->appendChild(group);
    return group;
}

} // namespace

namespace ImportHelperTE2 {

ShortcutNode::Ptr getShortcutList(const OrderedDict &dict)
{
    ShortcutNode::Ptr top = MKImport::newGroup(TopGroupName);
    const QHash<QString, GroupEntry> table = groupTable(dict);
    for (const OrderedDict &snippet : PlistValues::dictionaries(dict.value(SnippetsKey))) {
        const std::optional<QString> plainText = PlistValues::string(snippet.value(PlainTextKey));
        const std::optional<QString> id = PlistValues::string(snippet.value(SnippetIdKey));
        const GroupEntry entry = id ? table.value(*id) : GroupEntry();
        childGroupFor(top, entry)
            ->appendChild(
                MKImport::newShortcut(PlistValues::string(snippet.value(AbbreviationKey)).value_or(QString()),
                    plainText ? std::optional<PlainOrStyledText>(*plainText) : std::nullopt));
    }
    return top;
}

} // namespace ImportHelperTE2
