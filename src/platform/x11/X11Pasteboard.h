#pragma once

#include "platform/Pasteboard.h"
#include "platform/x11/ClipboardRequestWatch.h"
#include "platform/x11/FetchWatchingMimeData.h"
#include "platform/x11/SelectionReader.h"

#include <QClipboard>
#include <QPointer>
#include <optional>
#include <vector>

// The X CLIPBOARD selection. Qt's clipboard takes and serves our contents and
// reports every change of owner the moment the X server tells of it (through
// the XFixes extension, which every current server has); another program's
// contents are read by a SelectionReader, which never makes the main thread
// wait for that program.
class X11Pasteboard : public Pasteboard
{
    Q_OBJECT

public:
    X11Pasteboard();

    void write(const PasteboardContents &contents) override;
    void clear() override;
    qint64 changeCount() const override { return m_changeCount; }
    bool ownsContents() const override;
    bool announcesChanges() const override { return m_announcesChanges; }
    void warmUp() override;
    std::optional<PasteboardContents> contentsAtHand() override;

protected:
    void fetch(const std::optional<QStringList> &wanted, QObject *context, ReadCallback done) override;

private:
    // Hands the contents to Qt's clipboard; false when the X server refused.
    bool takeClipboard(const PasteboardContents &contents);
    void onClipboardChanged(QClipboard::Mode mode);
    void onFetched(const QPointer<FetchWatchingMimeData> &source, const QString &type);
    static Read only(const Read &read, const std::optional<QStringList> &wanted);
    void warmedUp(qint64 changeCount, const Read &read);
    // Whether m_warm holds the contents of the clipboard's last change.
    bool isWarm() const;

    // A read that waits for the warm-up under way; `done` delivers later.
    struct WaitingRead
    {
        std::optional<QStringList> wanted;
        ReadCallback done;
    };

    // What we wrote last; Qt deletes it when another program takes the clipboard.
    QPointer<FetchWatchingMimeData> m_ours;
    // A write the X server refused for now, made again when Qt has caught up.
    std::optional<PasteboardContents> m_pendingWrite;
    qint64 m_changeCount = 0;
    // Every type of another program's contents, read at change count m_warmCount.
    std::optional<Read> m_warm;
    qint64 m_warmCount = -1;
    bool m_warming = false;
    std::vector<WaitingRead> m_waitingForWarmUp;
    bool m_writing = false;
    bool m_announcesChanges = true;
    SelectionReader m_reader;
    ClipboardRequestWatch m_requests;
};
