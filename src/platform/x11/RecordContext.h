#pragma once

#include "RecordedEvent.h"
#include "X11Display.h"

#include <memory>
#include <vector>

// An X RECORD context that reports the key, button and motion events of the
// whole desktop, with the two connections it needs: a control connection
// that makes and ends the context, and a data connection that carries the
// events. Ending the object disables and frees the context and closes both.
class RecordContext
{
public:
    // A context already enabled. Null, with a log line, when the X server is
    // unreachable, lacks RECORD or refuses the context.
    static std::unique_ptr<RecordContext> start();
    ~RecordContext();
    RecordContext(const RecordContext &) = delete;
    RecordContext &operator=(const RecordContext &) = delete;

    // Watch this for readable data, then call takeEvents().
    int fileDescriptor() const { return m_data.fileDescriptor(); }
    // The events that have arrived since the last call, oldest first; never blocks.
    std::vector<RecordedEvent> takeEvents();
    // Waits until the server has handled every request sent before, so the events it recorded until
    // then are on their way to the data connection.
    void sync();
    // The server stopped the recording (someone disabled our context).
    bool endedByServer() const { return m_received.ended; }

    // What Xlib's callback collects while takeEvents() reads the data connection.
    struct Received
    {
        std::vector<RecordedEvent> events;
        bool ended = false;
    };

private:
    RecordContext() = default;
    bool create();
    bool enable();

    X11Display m_control;
    X11Display m_data;
    unsigned long m_context = 0; // an XRecordContext
    bool m_enabled = false;
    Received m_received;
};
