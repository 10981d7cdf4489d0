/*
 * Adds the popup flag to a string storage. The flag is carried into empty copies and is archived
 * under its own key after the base fields.
 */
#include "ScriptStorage.h"

#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"

QVariant ScriptStorage::toArchivable()
{
    return QVariant::fromValue(sharedFromThis().staticCast<ScriptStorage>());
}

StringStoragePtr ScriptStorage::emptyCopy() const
{
    // The base helper copies the settings. The popup flag lives only in this subclass, so it is
    // set separately.
    StringStoragePtr copy = withSettingsCopied(QSharedPointer<ScriptStorage>::create());
    copy.staticCast<ScriptStorage>()->m_shouldShowInPopup = m_shouldShowInPopup;
    return copy;
}

void ScriptStorage::registerArchivedClass()
{
    using Ptr = QSharedPointer<ScriptStorage>;
    KeyedArchiveRegistry::registerClass<Ptr>(
        ClassName, { StringStorage::ClassName, KeyedArchiveRegistry::RootClass },
        [](const Ptr &storage, KeyedArchiver &archiver) {
            storage->encodeFields(archiver);
            archiver.encodeBool(ShouldShowInPopupKey, storage->m_shouldShowInPopup);
        },
        [](KeyedUnarchiver &unarchiver) {
            auto storage = Ptr::create();
            storage->decodeFields(unarchiver);
            // The flag is read after the base fields, in the same order it is written.
            storage->m_shouldShowInPopup = unarchiver.decodeBool(ShouldShowInPopupKey);
            return storage;
        },
        [](const Ptr &storage) -> const void * { return storage.data(); });
}
