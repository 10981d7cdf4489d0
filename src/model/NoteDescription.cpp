#include "NoteDescription.h"

#include "foundation/KeyedArchiveRegistry.h"

QVariant NoteDescription::toArchivable()
{
    return QVariant::fromValue(sharedFromThis().staticCast<NoteDescription>());
}

void NoteDescription::registerArchivedClass()
{
    using Ptr = QSharedPointer<NoteDescription>;
    KeyedArchiveRegistry::registerClass<Ptr>(
        ClassName, {}, [](const Ptr &item, KeyedArchiver &archiver) { item->encodeFields(archiver); },
        [](KeyedUnarchiver &unarchiver) {
            auto item = Ptr::create();
            item->decodeFields(unarchiver);
            return item;
        },
        [](const Ptr &item) -> const void * { return item.data(); });
}
