#pragma once

#include "model/StorageItem.h"

#include <QHash>
#include <QSortFilterProxyModel>

class StorageItemsModel;

// The clips the Clips tab lists, over the items of the clip history: the
// newest ones up to a limit, or, while a search is in force, every clip
// whose text holds the search text in any case. A clip reads its file at
// every access, so each clip's text is read once, when a search first needs
// it, and kept until the clip changes.
class ShownClipsModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ShownClipsModel(QObject *parent = nullptr);

    void setClips(StorageItemsModel *clips);
    StorageItemsModel *clips() const { return m_clips; }

    // The newest clips, at most `limit` of them; drops a search.
    void showNewest(int limit);
    // Every clip whose text, lower-cased, holds the text lower-cased; an empty text shows every clip.
    void search(const QString &text);
    bool isSearching() const { return m_searching; }

    // The clip in the row, and its row in the clip history; null and -1 outside the rows.
    StorageItemPtr clipAt(int row) const;
    int storageIndexOf(int row) const;
    // Reads every clip's text now, so the next search reads no file.
    void readAllTexts() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    const QString &lowerText(int sourceRow) const;
    void forgetRows(int first, int last);

    StorageItemsModel *m_clips = nullptr;
    bool m_searching = false;
    int m_limit = 0;
    QString m_search;
    mutable QHash<const StorageItem *, QString> m_lowerTexts;
};
