/*
 * Reads and writes a script's text and its name as UTF-8 files at paths the storage item provides,
 * and registers how such an item is archived. Each setter tells observers through postModified,
 * even when its write fails. Archiving writes the language type only when it is set, followed by
 * the file fields and the clip fields. Unarchiving restores the language type and then the common
 * fields.
 */
#include "ScriptDescription.h"

#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Logging.h"
#include "foundation/SavedFile.h"
#include "foundation/StyledText.h"

namespace {

std::optional<QString> fromUtf8(const std::optional<QByteArray> &bytes)
{
    // A missing file stays absent rather than turning into an empty string.
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
}

} // namespace

std::optional<QString> ScriptDescription::script() const
{
    return fromUtf8(readFile(filePath()));
}

void ScriptDescription::setScript(const QString &script)
{
    // NUL characters are stripped before encoding, so they never reach the file.
    if (!SavedFile::write(filePath(), StyledText::withoutNul(script).toUtf8()))
        qCWarning(lcModel) << "could not write" << filePath();
    // Observers are told even when the write failed.
    postModified();
}

std::optional<QString> ScriptDescription::name() const
{
    return fromUtf8(readFile(descriptionPath()));
}

void ScriptDescription::setName(const std::optional<QString> &name)
{
    if (name) {
        if (SavedFile::write(descriptionPath(), StyledText::withoutNul(*name).toUtf8()))
            qCDebug(lcModel, WriteLog, qUtf8Printable(descriptionPath()));
        else
            qCWarning(lcModel) << "could not write" << descriptionPath();
    }
    postModified();
}

QString ScriptDescription::descriptionPath() const
{
    // The name file sits beside the text file and takes the .txt suffix.
    return pathBesideText(NameFileSuffix);
}

QVariant ScriptDescription::toArchivable()
{
    return QVariant::fromValue(sharedFromThis().staticCast<ScriptDescription>());
}

void ScriptDescription::registerArchivedClass()
{
    using Ptr = QSharedPointer<ScriptDescription>;
    KeyedArchiveRegistry::registerClass<Ptr>(
        ClassName, {},
        [](const Ptr &item, KeyedArchiver &archiver) {
            // A null language type leaves its key out of the archive.
            if (!item->languageType().isNull())
                archiver.encodeString(LanguageTypeKey, item->languageType());
            item->encodeFileFields(archiver);
            item->encodeClipFields(archiver);
        },
        [](KeyedUnarchiver &unarchiver) {
            auto item = Ptr::create();
            item->setLanguageType(unarchiver.decodeString(LanguageTypeKey));
            item->decodeCommonFields(unarchiver);
            return item;
        },
        [](const Ptr &item) -> const void * { return item.data(); });
}
