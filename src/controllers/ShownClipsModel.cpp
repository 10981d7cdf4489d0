/*
 * Filters the clip history in one of two modes: the first m_limit source rows, or, while
 * searching, the rows whose lower-cased text contains the lower-cased search text. Lower-cased
 * texts are cached in m_lowerTexts, keyed by the clip object's pointer. lowerText fills the cache
 * lazily. forgetRows drops entries when the source reports rows changed or about to be removed,
 * and a reset clears it. Until setClips is called there is no source, so clipAt gives null and
 * readAllTexts does nothing.
 */
#include "ShownClipsModel.h"

#include "model/StorageItemsModel.h"
#include "model/StyledItem.h"

ShownClipsModel::ShownClipsModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

void ShownClipsModel::setClips(StorageItemsModel *clips)
{
    // Only this receiver's connections to the old model are cut, so its handlers stop firing for a
    // model no longer shown. The cache is emptied because its keys are the old model's items.
    if (m_clips)
        m_clips->disconnect(this);
    m_clips = clips;
    m_lowerTexts.clear();
    // Connected before the proxy's own handlers, so a changed row is filtered by its new text.
    connect(clips, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &first, const QModelIndex &last) { forgetRows(first.row(), last.row()); });
    connect(clips, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { forgetRows(first, last); });
    connect(clips, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_lowerTexts.clear(); });
    setSourceModel(clips);
}

void ShownClipsModel::showNewest(int limit)
{
    m_searching = false;
    m_search.clear();
    m_limit = limit;
    // invalidateFilter re-runs filterAcceptsRow on every source row; with limit 5, source rows 0
    // to 4 stay.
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
    // Maps a proxy row through to its source row; while searching, proxy row 0 may be source row
    // 7.
    return row < 0 || row >= rowCount() ? -1 : mapToSource(index(row, 0)).row();
}

void ShownClipsModel::readAllTexts() const
{
    for (int row = 0; m_clips && row < m_clips->rowCount(); ++row)
        lowerText(row);
}

bool ShownClipsModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // Outside a search only a row's position counts, so a limit of 0 shows nothing.
    if (!m_searching)
        return sourceRow < m_limit;
    return m_search.isEmpty() || lowerText(sourceRow).contains(m_search);
}

const QString &ShownClipsModel::lowerText(int sourceRow) const
{
    // The returned reference points into the hash and stays valid only until the hash next
    // changes. An item without styled text caches the empty string, so it is read once and matches
    // no non-empty search.
    const StorageItemPtr clip = m_clips->itemAt(sourceRow);
    auto found = m_lowerTexts.find(clip.data());
    if (found == m_lowerTexts.end()) {
        const auto *styled = dynamic_cast<const StyledItem *>(clip.data());
        const std::optional<StyledText> text = styled ? styled->string() : std::nullopt;
        found = m_lowerTexts.insert(clip.data(), text ? text->convertToString().toLower() : QString());
    }
    return *found;
}

void ShownClipsModel::forgetRows(int first, int last)
{
    // Runs on dataChanged and on rowsAboutToBeRemoved, while the rows still hold their items, so
    // the entries dropped are those of the changed or outgoing items.
    for (int row = first; row <= last; ++row)
        m_lowerTexts.remove(m_clips->itemAt(row).data());
}
