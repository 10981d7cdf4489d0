#pragma once

#include "model/StorageItem.h"

#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>

class StorageItemsModel;

// The clips the Clips tab lists, over the items of the clip history: the
// newest ones up to a limit, or, while a search is in force, every clip
// whose text holds the search text in any case. A clip reads its file at
// every access, so the clips' texts are read once, away from the main thread
// when the list is filled (or by a search that comes first), and kept until a
// clip's text is written again; renumbering the clips keeps them.
class ShownClipsModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ShownClipsModel(QObject *parent = nullptr);

    void setClips(StorageItemsModel *clips);

    // The newest clips, at most `limit` of them; drops a search.
    void showNewest(int limit);
    // Every clip whose text, lower-cased, holds the text lower-cased; an empty text shows every clip.
    void search(const QString &text);
    bool isSearching() const { return m_searching; }

    // The clip in the row, and its row in the clip history; null and -1 outside the rows.
    StorageItemPtr clipAt(int row) const;
    int storageIndexOf(int row) const;
    // Whether the texts of the clips are still being read in the background.
    bool isReadingTexts() const { return m_reading; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    struct CachedText
    {
        // Tells a clip from a later one that happens to get the same address.
        QWeakPointer<StorageItem> clip;
        QString lowerText;
    };

    using CachedTexts = QHash<const void *, CachedText>;

    const QString &lowerText(int sourceRow) const;
    void forgetRows(int first, int last);
    void forget(const void *clip);
    // Reads the texts not known yet away from the main thread.
    void readTexts();
    void takeTexts(const CachedTexts &texts);
    static QString lowerTextIn(const QString &path);

    StorageItemsModel *m_clips = nullptr;
    bool m_searching = false;
    int m_limit = 0;
    QString m_search;
    mutable CachedTexts m_lowerTexts;
    bool m_reading = false;
    // Clips written while a background read ran: what it read of them is old.
    QSet<const void *> m_writtenWhileReading;
};
