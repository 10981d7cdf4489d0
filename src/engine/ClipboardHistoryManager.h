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

class CustomEvent;

// Fills the clip history: a new copy made in any program becomes a clip at
// the top of the clippings storage "History" as soon as the clipboard tells
// of it. Each announced change is read on its own, so copies made in quick
// succession are each kept, in order. Where the clipboard announces no change,
// its change count is compared once a second with the last one dealt with.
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
// duplicate check reads no clip file on the main thread. The engine owns the
// program's one poller.
class ClipboardHistoryManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollIntervalMs = 1000;
    // Password managers offer this type with the value "secret" beside a password they copy.
    static inline const QString PasswordHintType = PasteboardContents::PasswordHintType;
    static inline const QByteArray SecretHint = QByteArrayLiteral("secret");

    using ClipText = HistoryClips::ClipText;

    // A change taken before a paste is stored once the queue's pastes are done.
    explicit ClipboardHistoryManager(CustomEvent &pasteQueue, QObject *parent = nullptr);

    // What is on the clipboard now is not recorded; from now on every change is, on the clipboard's word
    // or, where it gives none, at the next of the polls made once a second.
    void startTracking();
    bool isTracking() const { return m_tracking; }
    // Whether a poll is made every second: only where the clipboard announces no change.
    bool isPolling() const { return m_trackingTimer.isActive(); }
    // The engine is about to write the clipboard itself: that change is not a copy.
    void increasePasteboardChangeCounterManually();
    // Polls now: a change not dealt with yet is taken before the engine saves and replaces it, and
    // stored once the queued pastes are done, so no file is written on their road.
    void takeUnseenChange();
    // Looks at the clipboard now: a change not dealt with yet is read and recorded.
    void askClipboard() { ask(false); }
    // Records what the program put on the clipboard itself as the newest clip, as a copy is recorded:
    // a poll skips what the program owns.
    void keepAsClip(const PasteboardContents &contents);

    qint64 syncingCounter() const { return m_syncingCounter; }

signals:
    // A copy became the newest clip; the count is its length.
    void clipRecorded(const QString &count);

private:
    struct PendingRecord;

    void ask(bool recordAfterPastes);
    // Records a copy made in the application.
    void record(const Pasteboard::Read &read, const QString &application);
    // Stores the copies at the front of the queue whose text has been made.
    void storeReady();
    // Whether the copies must wait for the source; if so, storeReady runs again once `when` says the
    // source is ready.
    template<class Source>
    bool waitsFor(Source &source, bool ready, void (Source::*when)(QObject *, std::function<void()>));
    void store(const PendingRecord &pending);

    CustomEvent &m_pasteQueue;
    qint64 m_syncingCounter = 0;
    bool m_tracking = false;
    QTimer m_trackingTimer;
    std::deque<std::shared_ptr<PendingRecord>> m_pending;
    // What the copies wait for, null when nothing: the registry or the clip index.
    QPointer<QObject> m_waitingOn;
};
