#pragma once

#include "platform/PasteboardContents.h"

#include <QMimeData>

// Our contents as Qt puts them on the clipboard. Qt asks it for a type's data
// only when a program requests that type, so each such request is reported
// as a fetch.
class FetchWatchingMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit FetchWatchingMimeData(const PasteboardContents &contents);

    const PasteboardContents &contents() const { return m_contents; }

signals:
    // Emitted while Qt answers the request; connect with a queued connection
    // so nothing touches the clipboard in the middle of that answer.
    void fetched(const QString &type) const;

protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override;

private:
    PasteboardContents m_contents;
};
