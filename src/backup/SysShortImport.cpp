/*
 * Reads the exported text replacements with PropertyList. Each dictionary that has both a shortcut
 * string and a phrase string becomes a shortcut in a group named after the file.
 */
#include "SysShortImport.h"

#include "backup/MKImport.h"
#include "backup/PlistValues.h"
#include "foundation/Logging.h"
#include "foundation/PropertyList.h"

ShortcutNode::Ptr SysShortImport::importWithPath(const QString &path)
{
    ShortcutNode::Ptr group = MKImport::newGroupNamedAfter(path);
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    if (read.value.typeId() != QMetaType::QVariantList)
        return group;
    for (const OrderedDict &entry : PlistValues::dictionaries(read.value)) {
        const std::optional<QString> shortcut = PlistValues::string(entry.value(ShortcutKey));
        const std::optional<QString> phrase = PlistValues::string(entry.value(PhraseKey));
        if (shortcut && phrase)
            group->appendChild(MKImport::newShortcut(*shortcut, *phrase));
    }
    // Logged only when at least one entry was taken; the count is widened to match %lld.
    if (!group->isLeaf())
        qCInfo(lcBackup, ImportedLog, qint64(group->childNodes().size()), qUtf8Printable(path));
    return group;
}
