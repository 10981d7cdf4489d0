#pragma once

#include "platform/Pasteboard.h"
#include "platform/x11/SelectionTargets.h"
#include "platform/x11/XcbSupport.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <deque>
#include <optional>

class QSocketNotifier;

// Reads a selection (CLIPBOARD unless told otherwise) of another program without ever waiting for it.
//
// The reader has an X connection of its own, watched by a socket notifier on
// the main thread. A read sends its request and returns; each answer of the
// owner moves it on a step: the list of targets, then the data of each wanted
// type, in pieces when the owner sends it incrementally. An owner that leaves
// a step unanswered for StepTimeoutMs, or takes longer than ReadTimeoutMs for
// the whole read, ends the read with an error. Reads are served one at a
// time, each with a window of its own, so a late answer to an abandoned read
// is never taken for the answer to the next one.
//
// The connection also hears of every change of the selection's owner, in
// order with the answers to its own requests. A read whose requests went to
// two owners (a copy made between its list of targets and its data) ends with
// Pasteboard::ChangedWhileReadingError; one whose requests all reached one
// owner keeps that owner's data, even when the next copy came before it ended.
class SelectionReader : public QObject
{
    Q_OBJECT

public:
    static constexpr int StepTimeoutMs = 300;
    static constexpr int ReadTimeoutMs = 5000;
    static inline const QString NoDisplayError
        = QStringLiteral("There is no X display to read the clipboard from.");
    static inline const QString ConnectionLostError
        = QStringLiteral("The connection to the X display was lost.");
    // The property on our window that owners write the converted data into.
    static inline const QByteArray PropertyName = QByteArrayLiteral("TALLOWFEN_SELECTION");

    explicit SelectionReader(
        const QByteArray &selection = QByteArrayLiteral("CLIPBOARD"), QObject *parent = nullptr);
    ~SelectionReader() override;

    // Reads the list of types and the data of `wanted` (of every type when
    // absent). `done` is called once, when the read has ended.
    void read(const std::optional<QStringList> &wanted, Pasteboard::ReadCallback done);
    // Ends every read at once with the error, sending no further request.
    void cancelAll(const QString &error);

private:
    struct Job
    {
        std::optional<QStringList> wanted;
        Pasteboard::ReadCallback done;
        Pasteboard::Read result;
        QList<SelectionTargets::Type> toFetch; // the first one is being converted
        QHash<QString, QByteArray> dataByTarget; // for types that share a target
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_atom_t awaitedTarget = XCB_ATOM_NONE;
        bool incremental = false; // the owner sends the data in pieces
        QByteArray pieces;
        // Sequence numbers of the first and the last request for the selection's contents, and of the
        // last request of ours the X server had handled when the owner first changed during the read.
        uint32_t firstConvert = 0;
        uint32_t lastConvert = 0;
        std::optional<uint32_t> ownerChangedAfter;
    };

    bool connectToDisplay();
    void watchOwnerChanges();
    void noteOwnerChange(uint32_t sequence);
    bool answeredByTwoOwners(const Job &job) const;
    void startNextJob();
    void convert(xcb_atom_t target);
    void fetchNextType();
    void takeTargets(const QByteArray &atoms);
    void takeData(const QByteArray &data);
    void finishJob(const QString &error = {});
    void releaseWindow(Job &job);

    void processEvents();
    void handleSelectionNotify(const xcb_selection_notify_event_t *event);
    void handlePropertyNotify(const xcb_property_notify_event_t *event);

    // Reads and deletes our property; `type` gets the type the owner gave it.
    QByteArray takeProperty(xcb_atom_t *type);
    QStringList atomNames(const QList<xcb_atom_t> &atoms);
    xcb_atom_t atom(const QString &name);

    XcbSupport::Connection m_connection;
    bool m_connectTried = false;
    int m_screen = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_stepTimer;
    QTimer m_readTimer;
    std::deque<Job> m_jobs; // the first one is running
    QByteArray m_selection;
    xcb_atom_t m_selectionAtom = XCB_ATOM_NONE;
    xcb_atom_t m_targetsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_incrAtom = XCB_ATOM_NONE;
    xcb_atom_t m_propertyAtom = XCB_ATOM_NONE;
    uint8_t m_ownerChangeEvent = 0; // 0 while the X server cannot tell of owner changes
    QHash<xcb_atom_t, QString> m_namesByAtom;
    QHash<QString, xcb_atom_t> m_atomsByName;
};
