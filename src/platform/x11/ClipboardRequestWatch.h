#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <xcb/xcb.h>

// Hears every request other programs make of the CLIPBOARD selection we own, before Qt answers it. Qt
// asks our contents for a type's data only when a program fetches it, and tells neither which program
// asks nor of a request for the list of types (TARGETS), which it answers without them; yet that tells
// that a program is about to paste: a browser asks for the list again before each read.
// It also hears when the program has read the answer: Qt puts it in a property of the requesting window,
// which the program deletes once it has read it, and the X server tells of the deletion to whoever
// watches that window's properties.
class ClipboardRequestWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Watches the requests that reach Qt's connection; hears none off X.
    ClipboardRequestWatch();
    ~ClipboardRequestWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // A program asked for the clipboard's list of types or a type's data, from the window `requester`.
    void requested(quint32 requester);
    // The program of the window `requester` has read the answer to its last request.
    void answerRead(quint32 requester);

private:
    void watchAnswer(const xcb_selection_request_event_t &request);

    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    // The window and property of the last request, whose deletion tells the answer was read.
    xcb_window_t m_answerWindow = XCB_WINDOW_NONE;
    xcb_atom_t m_answerProperty = XCB_ATOM_NONE;
};
