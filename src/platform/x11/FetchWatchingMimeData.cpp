#include "FetchWatchingMimeData.h"

FetchWatchingMimeData::FetchWatchingMimeData(const PasteboardContents &contents)
    : m_contents(contents)
{
    for (const QString &type : contents.types())
        setData(type, contents.data(type));
}

QVariant FetchWatchingMimeData::retrieveData(const QString &type, QMetaType metaType) const
{
    if (m_contents.contains(type))
        emit fetched(type);
    return QMimeData::retrieveData(type, metaType);
}
