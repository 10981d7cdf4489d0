/*
 * Reads and writes the records of the earlier product's dictionary file as keyed archives.
 * registerArchiveClass hands the class name, the encoder and the decoder to the archive registry
 * once, and recordsFromFile calls it before unarchiving. The whole archive is decoded first; when
 * that fails but the root is an array of references, each record is decoded on its own, so one
 * unreadable record does not take the rest with it.
 */
#include "MKDictRecord.h"

#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Logging.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"

#include <QFile>
#include <mutex>

MKDictRecord::MKDictRecord(
    const std::optional<QString> &replaceWord, const std::optional<PlainOrStyledText> &withWord)
    : m_replaceWord(replaceWord)
    , m_withWord(withWord)
{ }

MKDictRecord MKDictRecord::initWithCoder(KeyedUnarchiver &coder)
{
    MKDictRecord record;
    const QVariant replaceWord = coder.decodeObject(ReplaceWordKey);
    // A missing key or a value of another type leaves the field absent.
    if (replaceWord.typeId() == QMetaType::QString)
        record.m_replaceWord = replaceWord.toString();
    const QVariant withWord = coder.decodeObject(WithWordKey);
    // A plain string and a styled text are both accepted; anything else leaves the expansion
    // absent.
    if (withWord.typeId() == QMetaType::QString)
        record.m_withWord = withWord.toString();
    else if (withWord.metaType() == QMetaType::fromType<StyledText>())
        record.m_withWord = withWord.value<StyledText>();
    return record;
}

void MKDictRecord::encodeWithCoder(KeyedArchiver &coder) const
{
    // Absent fields are not written, so decoding gives them back as absent.
    if (m_replaceWord)
        coder.encodeString(ReplaceWordKey, *m_replaceWord);
    if (!m_withWord)
        return;
    // A plain expansion is stored as a string, a styled one as an object, as initWithCoder
    // expects.
    if (const QString *plain = m_withWord->plain())
        coder.encodeString(WithWordKey, *plain);
    else
        coder.encodeObject(WithWordKey, QVariant::fromValue(*m_withWord->styled()));
}

void MKDictRecord::registerArchiveClass()
{
    static std::once_flag once;
    // call_once makes the registration happen a single time, even when several threads call this
    // at once.
    std::call_once(once, [] {
        KeyedArchiveRegistry::registerClass<MKDictRecord>(
            ClassName, {},
            [](const MKDictRecord &record, KeyedArchiver &coder) { record.encodeWithCoder(coder); },
            [](KeyedUnarchiver &coder) { return initWithCoder(coder); });
    });
}

namespace {

// The references of the archive's root array, one per record; absent when the root is no array.
std::optional<QVariantList> rootReferences(const OrderedDict &archive)
{
    const QVariant root
        = archive.value(KeyedArchiver::TopKey).value<OrderedDict>().value(KeyedArchiver::RootKey);
    // The root must be a reference (a PlistUid) into the objects array.
    if (root.metaType() != QMetaType::fromType<PlistUid>())
        return std::nullopt;
    const QVariant object
        = archive.value(KeyedArchiver::ObjectsKey).toList().value(qsizetype(root.value<PlistUid>().value));
    const QVariant references = object.value<OrderedDict>().value(KeyedArchiver::ObjectsField);
    if (references.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return references.toList();
}

// The records one at a time, so that one the archive cannot give (of a class
// this version does not know, say) is skipped rather than losing them all.
QVariantList recordsOneByOne(const OrderedDict &archive, const QVariantList &references, const QString &path)
{
    QVariantList values;
    for (const QVariant &reference : references) {
        // Each copy holds the whole archive with only its root swapped for this record's
        // reference, so the unarchiver decodes just that record.
        OrderedDict single = archive;
        single.insert(KeyedArchiver::TopKey,
            QVariant::fromValue(OrderedDict { { KeyedArchiver::RootKey, reference } }));
        const Result<QVariant> value = KeyedUnarchiver::unarchiveObject(single);
        if (value)
            values.append(*value);
        else
            qCWarning(lcModel).noquote()
                << QStringLiteral("Skipping a record of %1: %2").arg(path, value.error());
    }
    return values;
}

} // namespace

Result<QList<MKDictRecord>> MKDictRecord::recordsFromFile(const QString &path)
{
    using Records = Result<QList<MKDictRecord>>;
    QFile file(path);
    // An unopenable file fails with the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        return Records::failure(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    // The class has to be registered before unarchiving, or no record could be decoded.
    registerArchiveClass();
    const PropertyList::ReadResult read = PropertyList::fromData(file.readAll());
    const OrderedDict archive = read.value.value<OrderedDict>();
    Result<QVariant> root
        = read.ok() ? KeyedUnarchiver::unarchiveObject(archive) : Result<QVariant>::failure(read.error);
    const std::optional<QVariantList> references = read.ok() ? rootReferences(archive) : std::nullopt;
    // Example: five records, one of a class that is not registered. The whole archive fails, the
    // one-by-one pass gives four, and the file still loads.
    if (!root && references)
        root = QVariant(recordsOneByOne(archive, *references, path));
    if (!root)
        return Records::failure(QStringLiteral("Cannot read %1: %2").arg(path, root.error()));
    // A readable archive whose root is not a list gives no records at all.
    if (root->typeId() != QMetaType::QVariantList)
        return Records::failure(QStringLiteral("Cannot read %1: it holds no list of records").arg(path));
    QList<MKDictRecord> records;
    for (const QVariant &element : root->toList()) {
        // Elements that are not records are logged and skipped; the records keep the order they
        // have in the file.
        if (element.metaType() == QMetaType::fromType<MKDictRecord>())
            records.append(element.value<MKDictRecord>());
        else
            qCWarning(lcModel).noquote()
                << QStringLiteral("Skipping an element of %1 that is no record").arg(path);
    }
    return records;
}
