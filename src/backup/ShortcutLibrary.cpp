#include "ShortcutLibrary.h"

#include "foundation/PropertyList.h"
#include "model/MDict.h"

Result<ShortcutNodeList> ShortcutLibrary::read(const QString &path)
{
    // Looked at before the dictionary reads it, so that a damaged file neither replaces the
    // shortcuts with nothing nor is moved aside.
    const PropertyList::ReadResult file = PropertyList::readFile(path);
    if (!file.ok())
        return Result<ShortcutNodeList>::failure(
            ErrorKind::LocalIO, file.error.isEmpty() ? UnopenableReason : file.error);
    if (file.value.typeId() != QMetaType::QVariantList)
        return Result<ShortcutNodeList>::failure(NoArrayReason);
    ShortcutNodeList roots = MDict::instance().loadDataWithPath(path);
    if (roots.isEmpty())
        return Result<ShortcutNodeList>::failure(NoGroupsReason);
    return roots;
}

Result<void> ShortcutLibrary::restoreBackUpFromPath(const QString &path)
{
    const Result<ShortcutNodeList> roots = read(path);
    if (!roots)
        return Result<void>::failure(roots);
    MDict::instance().setMyShortcuts(*roots);
    return {};
}

Result<void> ShortcutLibrary::createBackUpWithPath(const QString &path)
{
    return MDict::instance().saveDictionary(path);
}
