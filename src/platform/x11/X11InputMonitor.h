#pragma once

#include "RecordedEvent.h"
#include "RecordedKeyState.h"
#include "X11KeyTranslator.h"
#include "X11Keymap.h"
#include "platform/InputMonitor.h"

#include <QSocketNotifier>
#include <memory>
#include <vector>

class RecordContext;

// Listens to the desktop through the X RECORD extension, on connections of
// its own read on the main thread, and translates keys with the server's
// keyboard map. Keys that KeySender faked come out marked synthetic.
class X11InputMonitor : public InputMonitor
{
    Q_OBJECT

public:
    X11InputMonitor();
    ~X11InputMonitor() override;

    bool enable() override;
    void disable() override;
    bool isEnabled() const override { return bool(m_record); }
    void reportPending() override;
    bool pressArrived() override;

private:
    void readRecorded();
    void dispatch(const RecordedEvent &event);
    void dispatchKey(const RecordedEvent &event, std::uint16_t state);
    void dispatchPointer(const RecordedEvent &event);
    bool isOwnWindowUnderPointer() const;
    void makeTranslator();

    std::shared_ptr<X11Keymap> m_keymap;
    std::unique_ptr<X11KeyTranslator> m_translator;
    std::unique_ptr<RecordedKeyState> m_keyState;
    std::unique_ptr<RecordContext> m_record;
    QSocketNotifier *m_notifier = nullptr;
    // Read from the server and not reported yet, in order: by pressArrived(), or the rest of the batch
    // being reported.
    std::vector<RecordedEvent> m_unreported;
    // Counts every start and end of a recording, so the reading of one can
    // tell that a receiver ended it or started another.
    int m_recording = 0;
};
