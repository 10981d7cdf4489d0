#include "ClipDigestIndex.h"

#include "foundation/NotificationCenter.h"
#include "model/ModelObjects.h"
#include "model/StyledItem.h"

#include <QFile>
#include <QFileInfo>
#include <malloc.h>
#include <memory>

namespace {

// The number of clip files read by one check from which the allocator is asked to give memory back.
constexpr qsizetype TrimAfterReads = 256;

QList<QByteArray> pictureData(const StyledText &text)
{
    QList<QByteArray> pictures;
    for (const StyledPicture &picture : text.pictures())
        pictures << picture.data;
    return pictures;
}

} // namespace

ClipDigestIndex &ClipDigestIndex::instance()
{
    return ModelObjects::current().clipIndex();
}

void ClipDigestIndex::resetForTesting()
{
    ModelObjects::current().forget<ClipDigestIndex>();
}

ClipDigestIndex::ClipDigestIndex()
{
    m_pool.setMaxThreadCount(1);
    connect(&m_watcher, &FolderWatch::fileChanged, this, &ClipDigestIndex::fileChanged);
    connect(&m_watcher, &FolderWatch::changesLost, this, &ClipDigestIndex::refresh);
    connect(&m_watcher, &FolderWatch::folderGone, this, &ClipDigestIndex::folderGone);
    // An edited text is read again when it is next needed.
    m_observer = NotificationCenter::defaultCenter().addObserver(
        StorageItem::StringModifiedNotification, [this](const Notification &notification) {
            forget(static_cast<const StorageItem *>(notification.object)->compactFilePath());
        });
}

ClipDigestIndex::~ClipDigestIndex()
{
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    m_stop = true;
    m_pool.waitForDone();
}

bool ClipDigestIndex::sameClipText(const StyledText &a, const StyledText &b)
{
    if (a == b)
        return true;
    if (a.string().toLower() != b.string().toLower())
        return false;
    if (!a.hasPictures() && !b.hasPictures())
        return true;
    return pictureData(a) == pictureData(b);
}

ClipDigestIndex::Digest ClipDigestIndex::digestOf(const StyledText &text)
{
    return qHashMulti(0, text.string().toLower(), pictureData(text));
}

std::optional<ClipDigestIndex::Digest> ClipDigestIndex::digestOf(const StorageItem &item)
{
    const auto found = m_entries.constFind(item.compactFilePath());
    if (found != m_entries.cend() && found->stamp)
        return found->digest;
    // Stamped before reading, so a change while it is read shows at the next refresh.
    const QString path = item.filePath();
    const FileStamp stamp = FileStamp::of(path);
    const std::optional<Digest> digest = readDigest(path);
    store(item, stamp, digest);
    return digest;
}

void ClipDigestIndex::remember(const StorageItem &item, const StyledText &text)
{
    store(item, FileStamp::of(item.filePath()), digestOf(text));
}

void ClipDigestIndex::fill(const QList<StorageItemPtr> &items)
{
    // Thousands of clips share one folder: it is looked up once, not once for each clip.
    const QString *lastFolder = nullptr;
    for (const StorageItemPtr &item : items) {
        const CompactPath &path = item->compactFilePath();
        if (!path.folder() || path.folder() != lastFolder)
            watchFolderOf(path.toString());
        lastFolder = path.folder();
        if (!m_entries.contains(path))
            m_entries.insert(path, {});
    }
    ++m_fills;
    refresh();
}

void ClipDigestIndex::whenLearnt(QObject *context, std::function<void()> action)
{
    if (!isLearning())
        action();
    else
        connect(this, &ClipDigestIndex::learnt, context, std::move(action), Qt::SingleShotConnection);
}

void ClipDigestIndex::stopLearning()
{
    if (!isLearning())
        return;
    if (m_run) {
        m_stop = true;
        m_pool.waitForDone();
        m_stop = false;
        merge();
    }
    if (isLearning()) {
        m_fillsLearnt = m_fills;
        emit learnt();
    }
}

void ClipDigestIndex::refresh()
{
    m_checkAll = true;
    startCheck();
}

void ClipDigestIndex::fileChanged(const QString &path)
{
    const CompactPath key(path);
    if (!m_entries.contains(key))
        return;
    m_changed.insert(key);
    startCheck();
}

void ClipDigestIndex::folderGone(const QString &folder)
{
    // Watched again when a file of it is next stored or filled in, if it comes back.
    m_watchedFolders.remove(folder);
    refresh();
}

void ClipDigestIndex::startCheck()
{
    if (m_run || (!m_checkAll && m_changed.isEmpty()))
        return;
    m_run = std::make_shared<Run>();
    QHash<CompactPath, Entry> entries;
    if (std::exchange(m_checkAll, false)) {
        // The worker gets the entries shared, not copied: the main thread copies them only if it changes
        // one before the worker has let them go, which happens only while the history is learnt. They
        // are let go before the result is handed back, so taking it in copies nothing.
        entries = m_entries;
        m_run->fills = m_fills;
        m_run->all = true;
    } else {
        for (const CompactPath &path : std::as_const(m_changed))
            entries.insert(path, m_entries.value(path));
        m_run->fills = m_fillsLearnt;
    }
    m_changed.clear();
    m_pool.start([this, run = m_run, entries = std::move(entries)]() mutable {
        run->checked = check(std::exchange(entries, {}), m_stop, run->lookedAt);
        // Reading thousands of clip files leaves their passing buffers freed but kept by the allocator. The
        // file or two read after a copy leave little, and trimming takes the allocator's lock meanwhile.
        if (run->checked.size() >= TrimAfterReads)
            malloc_trim(0);
        // A stop may have taken the result in already.
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run == m_run)
                    merge();
            },
            Qt::QueuedConnection);
    });
}

// Runs away from the main thread: reads only what it is given.
QList<ClipDigestIndex::Checked> ClipDigestIndex::check(
    const QHash<CompactPath, Entry> &entries, const std::atomic_bool &stop, qsizetype &lookedAt)
{
    QList<Checked> checked;
    for (auto it = entries.cbegin(); it != entries.cend() && !stop; ++it, ++lookedAt) {
        const QString path = it.key().toString();
        const FileStamp stamp = FileStamp::of(path);
        if (it->stamp != stamp)
            checked.append({ it.key(), stamp, readDigest(path), it->generation });
    }
    return checked;
}

void ClipDigestIndex::merge()
{
    const bool wasLearning = isLearning();
    const std::shared_ptr<Run> run = std::exchange(m_run, {});
    for (const Checked &file : std::as_const(run->checked)) {
        const auto found = m_entries.find(file.path);
        // What the main thread changed meanwhile is newer than what the refresh read.
        if (found == m_entries.end() || found->generation != file.generation)
            continue;
        // A file removed under the watch is forgotten (a clip deleted); one that comes back is read when it
        // is asked for. A full check keeps what it finds missing, so an item without its file is answered
        // from memory.
        if (!run->all && !file.stamp.exists()) {
            m_entries.erase(found);
            continue;
        }
        found->stamp = file.stamp;
        found->digest = file.digest;
    }
    m_fillsLearnt = run->fills;
    m_filesLookedAt += quint64(run->lookedAt);
    if (m_checkAll || !m_changed.isEmpty())
        startCheck();
    else
        emit refreshed();
    if (wasLearning && !isLearning())
        emit learnt();
}

std::optional<ClipDigestIndex::Digest> ClipDigestIndex::readDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<StyledText> text = StyledItem::unarchivedText(file.readAll());
    return text ? std::optional(digestOf(*text)) : std::nullopt;
}

void ClipDigestIndex::store(const StorageItem &item, const FileStamp &stamp, std::optional<Digest> digest)
{
    watchFolderOf(item.filePath());
    m_entries.insert(item.compactFilePath(), { stamp, digest, ++m_generation });
}

void ClipDigestIndex::forget(const CompactPath &path)
{
    // A non-const find copies the whole table while a refresh still shares it, even for a path it does
    // not hold (a script's or a note's, say): only a path it holds is worth that copy.
    if (!m_entries.contains(path))
        return;
    m_entries[path] = { std::nullopt, std::nullopt, ++m_generation };
}

void ClipDigestIndex::watchFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watchedFolders.contains(folder) && m_watcher.addFolder(folder))
        m_watchedFolders.insert(folder);
}
