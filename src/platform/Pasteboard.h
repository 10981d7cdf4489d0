#pragma once

#include "platform/PasteboardContents.h"
#include "platform/Platform.h"

#include <QObject>
#include <functional>
#include <optional>

// The general clipboard.
//
// Reading never waits for the program that owns the clipboard: the answer
// comes later, from the event loop, through a callback. An owner that does not
// answer within a short time gives an error instead of stalling the caller.
// Writing and clearing take the clipboard at once.
class Pasteboard : public QObject
{
    Q_OBJECT

public:
    static inline const QString OwnerDidNotAnswerError
        = QStringLiteral("The program that holds the clipboard did not answer in time.");
    static inline const QString ChangedWhileReadingError
        = QStringLiteral("The clipboard changed while it was being read.");

    // The outcome of a read.
    struct Read
    {
        QString error; // empty when the read succeeded
        QStringList types; // every type the clipboard offers, in the owner's order
        PasteboardContents contents; // the data of the asked-for types that are offered and have data

        bool ok() const { return error.isEmpty(); }
    };
    using ReadCallback = std::function<void(const Read &)>;

    // Reads the list of types and the data of those of `types` that are
    // offered; an empty list reads only the list of types. `done` is called
    // on the main thread, never before read() returns, and not at all once
    // `context` is destroyed (no context: always called). A read that a
    // change of the clipboard overtakes ends with an error rather than mix
    // the data of two owners.
    void read(const QStringList &types, QObject *context, ReadCallback done);
    // Reads the data of every offered type: a snapshot to write back later.
    void readAll(QObject *context, ReadCallback done);
    // Reads every offered type of another program's contents in the background, once per change, so a
    // read soon after is answered at once; contents that carry a password hint are never kept.
    virtual void warmUp() { }
    // The data of every offered type, when the clipboard can tell it without asking another program:
    // contents we wrote, or another program's read by warmUp() since its last change. Absent otherwise;
    // read through readAll() then.
    virtual std::optional<PasteboardContents> contentsAtHand() { return std::nullopt; }

    // Takes the clipboard with these contents. Raises the change count by one.
    virtual void write(const PasteboardContents &contents) = 0;
    // Takes the clipboard with nothing on it. Raises the change count by one.
    virtual void clear() = 0;

    // Rises on every change of the clipboard, by us or by any other program.
    virtual qint64 changeCount() const = 0;
    // Whether every change another program makes is announced at once by changed(); where it is not,
    // such a change shows only in changeCount(), which must then be looked at from time to time.
    virtual bool announcesChanges() const = 0;
    // True while the clipboard still holds what we last wrote or cleared.
    virtual bool ownsContents() const = 0;

signals:
    // Another program has taken the clipboard: changeCount() has risen. Sent from the event loop.
    void changed();
    // A program has fetched the data of a type from what we wrote. Sent from
    // the event loop, and only while those contents are still on the clipboard.
    void contentsFetched(const QString &type);
    // A program has asked for what we wrote: its list of types, as it does before it fetches one, or the
    // data of a type, which contentsFetched() then reports. `requester` tells apart the windows that ask:
    // an application asks from one window each time. Sent from the event loop, and only while those
    // contents are still on the clipboard.
    void contentsRequested(quint32 requester);
    // The program of the window `requester` has read our answer to its last request: it holds what it
    // asked for. Sent from the event loop, after the fetch it follows, and only while those contents are
    // still on the clipboard.
    void contentsRead(quint32 requester);

protected:
    // Reads the types and the data of `wanted`, or of every type when absent.
    virtual void fetch(const std::optional<QStringList> &wanted, QObject *context, ReadCallback done) = 0;

    // Answers a read from contents at hand.
    static void answer(const PasteboardContents &contents, const std::optional<QStringList> &wanted,
        QObject *context, ReadCallback done);
    // Wraps `done` so that it may be called at any later time: the call goes
    // through the event loop and is dropped once `context` is destroyed.
    static ReadCallback deliverLater(QObject *context, ReadCallback done);
};

template<> std::unique_ptr<Pasteboard> Platform::createDefault<Pasteboard>();
