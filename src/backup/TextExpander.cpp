/*
 * Reads the property list and hands its dictionary to ImportHelperTE2; only a missing file gets
 * the switched-off group instead.
 */
#include "TextExpander.h"

#include "backup/ImportHelperTE2.h"
#include "backup/MKImport.h"
#include "foundation/PropertyList.h"

ShortcutNode::Ptr TextExpander::importWithPath(const QString &path)
{
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    if (read.status == PropertyList::Status::Missing)
        return MKImport::newGroup(MissingFileGroupName, MissingFileRule);
    return ImportHelperTE2::getShortcutList(read.value.value<OrderedDict>());
}
