#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <xcb/xcb.h>

// Hears every request other programs make of the CLIPBOARD selection we own, before Qt answers it. Qt
// asks our contents for a type's data only when a program fetches it, and tells neither which program
// asks nor of a request for the list of types (TARGETS), which it answers without them; yet that tells
// that a program is about to paste: a browser asks for the list again before each read.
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

private:
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
};
