/*
 * Filters the clip history's rows down to either the first m_limit rows or, during a search, the
 * rows whose lower-cased text contains the search text. Texts are cached by clip address in
 * m_lowerTexts. readTexts fills the cache from the clips' files on the global thread pool, and
 * takeTexts merges the results on the main thread. A notification that a clip's string changed, or
 * a row about to be removed, drops that clip's entry; entries dropped while a read is running are
 * recorded so that the read's stale results are not merged.
 */
#include "ShownClipsModel.h"

#include "foundation/NotificationCenter.h"
#include "model/StorageItemsModel.h"
#include "model/StyledItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

ShownClipsModel::ShownClipsModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Drops the changed clip's text, so the next lookup reads it again.
    NotificationCenter::defaultCenter().addObserver(StorageItem::StringModifiedNotification, this,
        [this](const Notification &notification) { forget(notification.object); });
    // The list follows the clip history's own changes; it is filtered again when the history says so.
    setDynamicSortFilter(false);
}

// Disconnects only this model's connections from the previous history. The cache is cleared so
// that texts from the old history cannot match addresses in the new one.
void ShownClipsModel::setClips(StorageItemsModel *clips)
{
    if (m_clips)
        m_clips->disconnect(this);
    m_clips = clips;
    m_lowerTexts.clear();
    connect(clips, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { forgetRows(first, last); });
    // The cache is emptied before a reset and refilled in the background after it.
    connect(clips, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_lowerTexts.clear(); });
    connect(clips, &QAbstractItemModel::modelReset, this, &ShownClipsModel::readTexts);
    setSourceModel(clips);
    readTexts();
}

// For example, a limit of 20 over a history of 50 rows accepts source rows 0 to 19.
void ShownClipsModel::showNewest(int limit)
{
    m_searching = false;
    m_search.clear();
    m_limit = limit;
    invalidateFilter();
}

void ShownClipsModel::search(const QString &text)
{
    m_searching = true;
    m_search = text.toLower();
    invalidateFilter();
}

StorageItemPtr ShownClipsModel::clipAt(int row) const
{
    return m_clips ? m_clips->itemAt(storageIndexOf(row)) : StorageItemPtr();
}

int ShownClipsModel::storageIndexOf(int row) const
{
    // A row outside 0 to rowCount()-1 gives -1, which clipAt passes on to itemAt.
    return row < 0 || row >= rowCount() ? -1 : mapToSource(index(row, 0)).row();
}

bool ShownClipsModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_searching)
        return sourceRow < m_limit;
    // An empty search text accepts every row without reading any text; otherwise a text that is
    // not cached is read here, on the main thread.
    return m_search.isEmpty() || lowerText(sourceRow).contains(m_search);
}

const QString &ShownClipsModel::lowerText(int sourceRow) const
{
    const StorageItemPtr clip = m_clips->itemAt(sourceRow);
    auto found = m_lowerTexts.find(clip.data());
    // An entry whose weak pointer no longer equals the clip belongs to an earlier clip that had
    // the same address, so the text is read again and replaces it.
    if (found == m_lowerTexts.end() || found->clip != clip) {
        const auto *styled = dynamic_cast<const StyledItem *>(clip.data());
        const std::optional<StyledText> text = styled ? styled->string() : std::nullopt;
        found = m_lowerTexts.insert(
            clip.data(), { clip, text ? text->convertToString().toLower() : QString() });
    }
    return found->lowerText;
}

void ShownClipsModel::forgetRows(int first, int last)
{
    for (int row = first; row <= last; ++row)
        forget(m_clips->itemAt(row).data());
}

// Recording the key while a read runs makes takeTexts skip what that read got for this clip.
void ShownClipsModel::forget(const void *clip)
{
    m_lowerTexts.remove(clip);
    if (m_reading)
        m_writtenWhileReading.insert(clip);
}

void ShownClipsModel::readTexts()
{
    // The worker gets the keys and the files only; the clips stay on this thread.
    struct Unread
    {
        const void *key;
        QWeakPointer<StorageItem> clip;
        QString path;
    };
    QList<Unread> unread;
    for (int row = 0; m_clips && row < m_clips->rowCount(); ++row) {
        const StorageItemPtr clip = m_clips->itemAt(row);
        if (!m_lowerTexts.contains(clip.data()))
            unread.append({ clip.data(), clip, clip->filePath() });
    }
    // Only one background read runs at a time; clips it leaves out are read by a later readTexts
    // or on demand by lowerText.
    if (m_reading || unread.isEmpty())
        return;
    m_reading = true;
    // The QPointer lets the finished job see whether the model was destroyed; the result is posted
    // to the application object's thread, so takeTexts runs on the main thread.
    QThreadPool::globalInstance()->start([self = QPointer<ShownClipsModel>(this), unread] {
        CachedTexts texts;
        for (const Unread &clip : unread)
            texts.insert(clip.key, { clip.clip, lowerTextIn(clip.path) });
        QMetaObject::invokeMethod(qApp, [self, texts] {
            if (self)
                self->takeTexts(texts);
        });
    });
}

void ShownClipsModel::takeTexts(const CachedTexts &texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // An entry that is already cached was filled on demand during the read and is newer, so it
        // is kept.
        if (!m_writtenWhileReading.contains(it.key()) && !m_lowerTexts.contains(it.key()))
            m_lowerTexts.insert(it.key(), it.value());
    }
    m_writtenWhileReading.clear();
    m_reading = false;
}

// Runs on any thread: it reads only the file.
QString ShownClipsModel::lowerTextIn(const QString &path)
{
    QFile file(path);
    const std::optional<StyledText> text
        = file.open(QIODevice::ReadOnly) ? StyledItem::unarchivedText(file.readAll()) : std::nullopt;
    // A file that cannot be opened or unarchived gives an empty text, which no non-empty search
    // matches.
    return text ? text->convertToString().toLower() : QString();
}
