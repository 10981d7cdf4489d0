#pragma once

#include "model/HistoryClips.h"
#include "platform/Pasteboard.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Fills the clip history: once a second it compares the clipboard's change
// count with the last one it dealt with, and takes a new copy made in any
// program as a clip at the top of the clippings storage "History".
//
// It takes styled text (HTML, with the pictures it can read) or plain text;
// pictures alone, files and other kinds are not recorded, nor contents that
// their owner marks as secret. The read never waits for the owner of the
// clipboard. Contents the program wrote itself are skipped: the engine raises
// the counter before each of its writes, and what the program still owns is
// never read. A copy that points at pictures on the disk is turned into a clip
// away from the main thread, since reading them waits on the disk; copies are
// still recorded in the order they were made. Copies made before the clip
// history has been read at the start are kept until it has, then stored on top;
// and until the clip index has learnt the history's texts, so that their
// duplicate check reads no clip file on the main thread.
class ClipboardHistoryManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollIntervalMs = 1000;
    // Password managers offer this type with the value "secret" beside a password they copy.
    static inline const QString PasswordHintType = PasteboardContents::PasswordHintType;
    static inline const QByteArray SecretHint = QByteArrayLiteral("secret");

    using ClipText = HistoryClips::ClipText;

    static ClipboardHistoryManager &commonManager();
    // Stops the poll and drops the poller; the next use makes a new one.
    static void resetForTesting();

    // What is on the clipboard now is not recorded; from now on every second is a poll.
    void startTracking();
    bool isTracking() const { return m_trackingTimer.isActive(); }
    // The engine is about to write the clipboard itself: that change is not a copy.
    void increasePasteboardChangeCounterManually();
    // Polls now: a change not dealt with yet is taken before the engine saves and replaces it, and
    // stored once the queued pastes are done, so no file is written on their road.
    void takeUnseenChange();
    // One poll.
    void askClipboard() { ask(false); }

    qint64 syncingCounter() const { return m_syncingCounter; }

signals:
    // A copy became the newest clip; the count is its length, shown beside the status icon when asked for.
    void clipRecorded(const QString &count);

private:
    struct PendingRecord;

    void ask(bool recordAfterPastes);
    ClipboardHistoryManager() = default;
    void record(const Pasteboard::Read &read);
    // Stores the copies at the front of the queue whose text has been made.
    void storeReady();
    // Whether the copies must wait for the source; if so, storeReady runs again once `when` says the
    // source is ready.
    template<class Source>
    bool waitsFor(Source &source, bool ready, void (Source::*when)(QObject *, std::function<void()>));
    void store(const PendingRecord &pending);

    qint64 m_syncingCounter = 0;
    QTimer m_trackingTimer;
    std::deque<std::shared_ptr<PendingRecord>> m_pending;
    // What the copies wait for, null when nothing: the registry or the clip index.
    QPointer<QObject> m_waitingOn;
};
