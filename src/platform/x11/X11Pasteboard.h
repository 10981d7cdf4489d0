#pragma once

#include "platform/Pasteboard.h"
#include "platform/x11/FetchWatchingMimeData.h"
#include "platform/x11/SelectionReader.h"

#include <QClipboard>
#include <QPointer>

// The X CLIPBOARD selection. Qt's clipboard takes and serves our contents and
// reports every change of owner; another program's contents are read by a
// SelectionReader, which never makes the main thread wait for that program.
class X11Pasteboard : public Pasteboard
{
    Q_OBJECT

public:
    X11Pasteboard();

    void write(const PasteboardContents &contents) override;
    void clear() override;
    qint64 changeCount() const override { return m_changeCount; }
    bool ownsContents() const override;

protected:
    void fetch(const std::optional<QStringList> &wanted, QObject *context, ReadCallback done) override;

private:
    void onClipboardChanged(QClipboard::Mode mode);
    void onFetched(const QPointer<FetchWatchingMimeData> &source, const QString &type);

    // What we wrote last; Qt deletes it when another program takes the clipboard.
    QPointer<FetchWatchingMimeData> m_ours;
    qint64 m_changeCount = 0;
    bool m_writing = false;
    SelectionReader m_reader;
};
