/*
 * Keeps one storage's items and applies the rules of its type. Clips may replace an equal older
 * clip and are renumbered by position; notes and scripts refuse a name already held. Every change
 * of the list goes through insertAt, removeAt, replaceAt or bringToTop, which send the row
 * signals; public operations then renumber clips where positions shift and post
 * StorageUpdatedNotification. Edits made through an item's own setters come back through a
 * notification observer, which is set only on the main thread. For a write of the archive,
 * frozen() runs on the main thread and thawed() on the writing thread; encodeFields and
 * decodeFields read and write the keyed archive.
 */
#include "StringStorage.h"

#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/NotificationCenter.h"
#include "model/ClipDigestIndex.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/ScriptDescription.h"
#include "model/ScriptStorage.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <algorithm>

namespace {

std::optional<StyledText> textOf(const StorageItemPtr &item)
{
    // Only styled items carry a text; any other item yields none, so indexOfDuplicate never
    // matches it.
    const auto *styled = dynamic_cast<const StyledItem *>(item.data());
    return styled ? styled->string() : std::nullopt;
}

// A note's name as it is, a script's as plain text; absent when the item has none.
std::optional<PlainOrStyledText> nameOf(const StorageItemPtr &item)
{
    if (const auto *styled = dynamic_cast<const StyledItem *>(item.data()))
        return styled->name();
    if (const auto *script = dynamic_cast<const ScriptDescription *>(item.data())) {
        if (const std::optional<QString> name = script->name())
            return PlainOrStyledText(*name);
    }
    // An item that is neither styled nor a script has no name, so hasItemNamed never counts it.
    return std::nullopt;
}

// The clip codes ";0", ";1", ... of the first `count` positions. They are made once and shared by the
// clips that carry them, so that renumbering thousands of clips after each new one formats no number
// again and holds each code once.
QStringList clipCodes(qsizetype count)
{
    // The list is shared by every storage and may grow from several threads (storages are also
    // filled off the main thread), so growing and copying it happen under the lock.
    static QMutex mutex;
    static QStringList codes;
    const QMutexLocker lock(&mutex);
    // Codes are only ever appended, so the code at position n is ";n". A later call with a smaller
    // count returns the longer list; callers only index below their own count.
    while (codes.size() < count)
        codes << StringStorage::CidFormat.arg(codes.size());
    return codes;
}

} // namespace

StringStorage::StringStorage()
{
    // A storage read away from the main thread must not be reached from the main thread while it is
    // still being filled: it follows edits once the registry has taken it over.
    const QCoreApplication *application = QCoreApplication::instance();
    // Without an application object every thread counts as the main one. A storage built on
    // another thread waits for its owner to call observeItemEdits.
    if (!application || QThread::currentThread() == application->thread())
        observeItemEdits();
}

void StringStorage::observeItemEdits()
{
    // The guard keeps a second call from adding a second observer, which would send itemsChanged
    // twice for each edit.
    if (m_modifiedObserver)
        return;
    // The lambda holds this; the destructor removes the observer before the storage goes away.
    m_modifiedObserver
        = NotificationCenter::defaultCenter().addObserver(StorageItem::StringModifiedNotification,
            [this](const Notification &notification) { itemModified(notification.object); });
}

StringStorage::~StringStorage()
{
    if (m_modifiedObserver)
        NotificationCenter::defaultCenter().removeObserver(m_modifiedObserver);
}

bool StringStorage::insertStringData(const QByteArray &data, const QVariant &withContext)
{
    return insertStringData(data, withContext, Platform::get<Workspace>().activeApplication().name);
}

bool StringStorage::insertStringData(
    const QByteArray &data, const QVariant &withContext, const QString &application)
{
    // While a clip is active, nothing is made and false is returned.
    if (IOSMenuSettingsHolder::commonHolder().isClipActive())
        return false;
    insertClipData(data, withContext, application);
    return true;
}

void StringStorage::insertClipData(
    const QByteArray &data, const QVariant &withContext, const QString &application)
{
    const auto clip
        = StringsRegistry::createDescriptionWithStringData<StringDescription>(data, m_storagePath);
    clip->setContext(withContext);
    clip->setDate(Platform::get<Clock>().now().toString(ClipDateFormat));
    clip->setApplication(application);
    // The label comes from m_storagDataType, which has to be set before the insert.
    clip->setInfo(infoForDataType(m_storagDataType));
    insertStringDescription(clip);
}

QString StringStorage::infoForDataType(const QString &dataType)
{
    // Table order decides ties, because a later hit wins. A type name containing both "RTFD" and
    // "plain-text" gets "Text/URL"; one containing none of the parts gets a null string.
    static const QList<std::pair<QString, QString>> table
        = { { RtfTypePart, RtfInfo }, { RtfdTypePart, ImageInfo }, { TiffTypePart, ImageInfo },
              { StringTypePart, TextInfo }, { PlainTextTypePart, TextInfo } };
    QString info;
    for (const auto &[part, label] : table) {
        if (dataType.contains(part))
            info = label; // a later hit wins
    }
    return info;
}

// By value: the item may be one of m_items, whose place bringToTop changes under a reference.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void StringStorage::insertStringDescription(StorageItemPtr item)
{
    // A duplicate moves to the top and takes the new item's place, so a list
    // that showed it keeps it selected.
    const qsizetype duplicate
        = isClippings() && MSettings::instance().allowsClipsDuplicate() ? indexOfDuplicate(item) : -1;
    // With no duplicate found (or none searched for, outside clippings or with the setting off),
    // the item goes in at row 0.
    if (duplicate >= 0)
        bringToTop(duplicate, item);
    else
        insertAt(0, item);
    // Both branches shift positions, so codes are reassigned after either one.
    reArrangeClipOrder();
    post();
}

qsizetype StringStorage::indexOfDuplicate(const StorageItemPtr &item) const
{
    const std::optional<StyledText> text = textOf(item);
    if (!text)
        return -1;
    ClipDigestIndex &index = ClipDigestIndex::instance();
    index.remember(*item, *text);
    const ClipDigestIndex::Digest digest = ClipDigestIndex::digestOf(*text);
    // The scan runs from row 0, so the newest equal clip is the one found.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (index.digestOf(*m_items.at(i)) != digest)
            continue;
        // Equal digests almost always mean equal texts; the one file read makes sure.
        const std::optional<StyledText> older = textOf(m_items.at(i));
        if (older && ClipDigestIndex::sameClipText(*older, *text))
            return i;
    }
    return -1;
}

void StringStorage::insertNoteDescription(const StorageItemPtr &note)
{
    insertUnlessNamed(note, DuplicateNoteTitle, DuplicateNoteText);
}

void StringStorage::insertScriptDescription(const StorageItemPtr &script)
{
    insertUnlessNamed(script, DuplicateScriptTitle, DuplicateScriptText);
}

void StringStorage::insertUnlessNamed(const StorageItemPtr &item, const QString &title, const QString &text)
{
    // A null except means every held item counts. The post follows even when the insert is
    // refused.
    if (hasItemNamed(nameOf(item), {}))
        alertDuplicateName(title, text);
    else
        insertAt(0, item);
    post();
}

bool StringStorage::renameNoteDescription(const StorageItemPtr &note, const PlainOrStyledText &name)
{
    if (hasItemNamed(name, note)) {
        alertDuplicateName(DuplicateNoteTitle, DuplicateNoteText);
        return false;
    }
    // The note itself is the excepted item, so giving it its own name again succeeds.
    note.staticCast<StyledItem>()->setName(name);
    return true;
}

bool StringStorage::renameScriptDescription(const StorageItemPtr &script, const QString &name)
{
    if (hasItemNamed(PlainOrStyledText(name), script)) {
        alertDuplicateName(DuplicateScriptTitle, DuplicateScriptText);
        return false;
    }
    script.staticCast<ScriptDescription>()->setName(name);
    return true;
}

// Styled names equal styled names with the same attributes, plain names plain ones.
bool StringStorage::hasItemNamed(
    const std::optional<PlainOrStyledText> &name, const StorageItemPtr &except) const
{
    // An absent name returns false without scanning.
    return name && std::any_of(m_items.cbegin(), m_items.cend(), [&](const StorageItemPtr &held) {
        // Items are compared by pointer here, not by isEqual.
        return held != except && nameOf(held) == name;
    });
}

void StringStorage::alertDuplicateName(const QString &title, const QString &text)
{
    Platform::get<Alerts>().show({ title, text, { DuplicateButton } });
}

void StringStorage::insertDictionaryData(const OrderedDict &dictionary)
{
    const auto clip
        = StringsRegistry::createDescriptionWithDictionaryData<StringDescription>(dictionary, m_storagePath);
    clip->setApplication(dictionary.value(DictionaryApplicationKey).toString());
    // For a clippings storage this cid does not last: insertStringDescription renumbers by
    // position right after.
    clip->setCid(dictionary.value(DictionaryCidKey).toString());
    clip->setInfo(dictionary.value(DictionaryInfoKey).toString());
    insertStringDescription(clip);
}

// By value: the item may be one of m_items, whose place bringToTop changes under a reference.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void StringStorage::stringMoveTop(StorageItemPtr item, qsizetype atIndex)
{
    // In these cases nothing is posted. An index of 0 moves nothing but still renumbers and posts.
    if (!isClippings() || atIndex < 0 || atIndex >= m_items.size())
        return;
    if (atIndex > 0)
        bringToTop(atIndex, item);
    reArrangeClipOrder();
    post();
}

void StringStorage::removePastedClip(qsizetype index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Renumbering keeps the codes contiguous. Removing row 1 of ";0",";1",";2" turns the last
    // clip's code into ";1".
    removeAt(index);
    reArrangeClipOrder();
    post();
}

void StringStorage::removeStringDescription(const StorageItemPtr &item)
{
    // indexOf matches by isEqual, so an equal but distinct item is found and removed.
    const qsizetype index = indexOf(item);
    if (index < 0)
        return;
    removeAt(index);
    post();
}

void StringStorage::updateExistingScriptDescription(const StorageItemPtr &item)
{
    const qsizetype index = indexOf(item);
    if (index < 0)
        return;
    // The given item takes the row, replacing the held item that was equal to it.
    replaceAt(index, item);
    post();
}

void StringStorage::removeAllStrings()
{
    emit itemsAboutToBeReset();
    // An empty list needs no renumbering.
    m_items.clear();
    emit itemsReset();
    post();
}

void StringStorage::appendReadItems(const QList<StorageItemPtr> &items)
{
    if (items.isEmpty())
        return;
    // With 500 items held and 2000 appended, first is 500 and last is 2499.
    const auto first = int(m_items.size());
    const auto last = int(m_items.size() + items.size() - 1);
    emit itemsAboutToBeAppended(first, last);
    m_items += items;
    emit itemsAppended(first, last);
    reArrangeClipOrder();
}

void StringStorage::replaceItems(const QList<StorageItemPtr> &items)
{
    emit itemsAboutToBeReset();
    m_items = items;
    // Codes are set before itemsReset, so views that reread after the reset see them.
    reArrangeClipOrder();
    emit itemsReset();
}

void StringStorage::reArrangeClipOrder()
{
    if (!isClippings())
        return;
    const QStringList codes = clipCodes(m_items.size());
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const QString &cid = codes.at(i);
        // Clips already holding their code are skipped. Only the span from the first to the last
        // changed row is reported, in one itemsChanged.
        if (m_items.at(i)->cid() == cid)
            continue;
        // Example: a new clip inserted above ";0",";1",";2" leaves four clips, and all of them
        // change, so rows 0 to 3 are reported. Moving row 2 to the top changes only rows 0 to 2.
        m_items.at(i)->setCid(cid);
        first = first < 0 ? i : first;
        last = i;
    }
    if (first >= 0)
        emit itemsChanged(int(first), int(last));
}

void StringStorage::insertAt(qsizetype row, const StorageItemPtr &item)
{
    emit itemAboutToBeInserted(int(row));
    m_items.insert(row, item);
    emit itemInserted(int(row));
}

void StringStorage::removeAt(qsizetype row)
{
    emit itemAboutToBeRemoved(int(row));
    m_items.removeAt(row);
    emit itemRemoved(int(row));
}

void StringStorage::replaceAt(qsizetype row, const StorageItemPtr &item)
{
    // The row count stays the same, so no about-to signal is needed; itemsChanged covers the row.
    m_items[row] = item;
    emit itemsChanged(int(row), int(row));
}

void StringStorage::bringToTop(qsizetype row, const StorageItemPtr &item)
{
    // The top row is not moved: a list model cannot move a row onto itself.
    if (row > 0) {
        emit itemAboutToBeMoved(int(row), 0);
        // For a duplicate, the older clip is moved up first. Then, if it is another object than
        // the new one, it is replaced so the new item stands at the top.
        m_items.move(row, 0);
        emit itemMoved(int(row), 0);
    }
    if (m_items.first() != item)
        replaceAt(0, item);
}

void StringStorage::itemModified(const void *item)
{
    // There is no break: an item held at several rows reports each of them.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).data() == item)
            emit itemsChanged(int(i), int(i));
    }
}

qsizetype StringStorage::indexOf(const StorageItemPtr &item) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // A null item matches nothing.
        if (item && m_items.at(i)->isEqual(*item))
            return i;
    }
    return -1;
}

void StringStorage::post()
{
    NotificationCenter::defaultCenter().post(StorageUpdatedNotification, this);
}

QVariant StringStorage::toArchivable()
{
    // This is virtual so a subclass can wrap its own pointer type; fromArchivable accepts only
    // those two exact types.
    return QVariant::fromValue(sharedFromThis());
}

StringStorage::Frozen StringStorage::frozen() const
{
    // emptyCopy is virtual, so the copy keeps the storage's class. Only the freezing of items runs
    // here, on the main thread.
    Frozen frozen { emptyCopy(), {} };
    frozen.items.reserve(m_items.size());
    for (const StorageItemPtr &item : m_items)
        frozen.items.append(item->frozen());
    return frozen;
}

StringStoragePtr StringStorage::thawed(
    const Frozen &frozen, QHash<const StorageItem *, StorageItemPtr> &itemCopies)
{
    QList<StorageItemPtr> items;
    items.reserve(frozen.items.size());
    for (const StorageItem::Frozen &item : frozen.items) {
        // operator[] inserts a null entry the first time. An item held by two storages is thawed
        // once, and the second storage reuses that copy.
        StorageItemPtr &itemCopy = itemCopies[item.identity];
        if (!itemCopy)
            itemCopy = StorageItem::thawed(item);
        items.append(itemCopy);
    }
    // The items are set directly, without signals, since no view shows the copy.
    frozen.copy->m_items = items;
    return frozen.copy;
}

StringStoragePtr StringStorage::emptyCopy() const
{
    return withSettingsCopied(StringStoragePtr::create());
}

StringStoragePtr StringStorage::withSettingsCopied(StringStoragePtr copy) const
{
    // Its items are set on the thread that writes the archive, where no edit may reach them.
    if (copy->m_modifiedObserver)
        NotificationCenter::defaultCenter().removeObserver(std::exchange(copy->m_modifiedObserver, 0));
    copy->m_storagePath = m_storagePath;
    copy->m_storageName = m_storageName;
    copy->m_storageType = m_storageType;
    return copy;
}

QSharedPointer<StringStorage> StringStorage::fromArchivable(const QVariant &value)
{
    // Only an exact metatype matches. A ScriptStorage pointer is converted to the base pointer;
    // any other value gives null.
    if (value.metaType() == QMetaType::fromType<StringStoragePtr>())
        return value.value<StringStoragePtr>();
    if (value.metaType() == QMetaType::fromType<QSharedPointer<ScriptStorage>>())
        return value.value<QSharedPointer<ScriptStorage>>();
    return {};
}

void StringStorage::encodeFields(KeyedArchiver &archiver) const
{
    QVariantList items;
    items.reserve(m_items.size());
    for (const StorageItemPtr &item : m_items)
        items << item->toArchivable();
    archiver.encodeObject(MutableDescriptionKey, items);
    // A null path, name or type is left out of the archive rather than written as an empty string.
    for (const auto &[key, value] : { std::pair { StoragePathKey, m_storagePath },
             std::pair { StorageNameKey, m_storageName }, std::pair { StorageTypeKey, m_storageType } }) {
        if (!value.isNull())
            archiver.encodeString(key, value);
    }
}

void StringStorage::decodeFields(KeyedUnarchiver &unarchiver)
{
    // After a bad entry the storage keeps the items read so far, and its path, name and type stay
    // unread.
    m_items.clear();
    for (const QVariant &value : unarchiver.decodeLongList(MutableDescriptionKey)) {
        const StorageItemPtr item = StorageItem::fromArchivable(value);
        if (!item) {
            unarchiver.fail(QStringLiteral("a storage holds something that is no item"));
            return;
        }
        m_items << item;
    }
    m_storagePath = unarchiver.decodeString(StoragePathKey);
    m_storageName = unarchiver.decodeString(StorageNameKey);
    m_storageType = unarchiver.decodeString(StorageTypeKey);
}

void StringStorage::registerArchivedClass()
{
    KeyedArchiveRegistry::registerClass<StringStoragePtr>(
        ClassName, {},
        [](const StringStoragePtr &storage, KeyedArchiver &archiver) { storage->encodeFields(archiver); },
        [](KeyedUnarchiver &unarchiver) {
            // The storage is created on the thread that decodes. Off the main thread, its observer
            // waits for observeItemEdits.
            auto storage = StringStoragePtr::create();
            storage->decodeFields(unarchiver);
            return storage;
        },
        [](const StringStoragePtr &storage) -> const void * { return storage.data(); });
}
