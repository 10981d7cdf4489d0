/*
 * Reads the PRIMARY selection through a SelectionReader made for that selection, and names the
 * client that owns it. read asks for UTF-8 plain text alone and hands back that text with the
 * owner found just before the read; readContents hands back the whole Read. Either callback is
 * dropped once its context object is gone.
 */
#include "X11PrimarySelection.h"

#include "platform/PasteboardContents.h"
#include "platform/x11/XcbSupport.h"

#include <QPointer>

X11PrimarySelection::X11PrimarySelection()
    : m_reader(QByteArrayLiteral("PRIMARY"))
{ }

quint32 X11PrimarySelection::ownerClient()
{
    xcb_connection_t *connection = XcbSupport::qtConnection();
    if (!connection)
        return 0;
    XcbSupport::Owned<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, XCB_ATOM_PRIMARY), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return 0;
    // Clearing the bits the server lets each client vary leaves the client's base id, so any
    // window of one program gives the same value; 0 means no owner or no X.
    return owner->owner & ~xcb_get_setup(connection)->resource_id_mask;
}

void X11PrimarySelection::read(QObject *context, ReadCallback done)
{
    // Asked before the read starts, with a round trip on Qt's connection.
    const quint32 owner = ownerClient();
    QPointer<QObject> guard(context);
    m_reader.read(QStringList { PasteboardContents::PlainTextUtf8Type },
        [guard, owner, done](const Pasteboard::Read &read) {
            if (guard)
                done(QString::fromUtf8(read.contents.data(PasteboardContents::PlainTextUtf8Type)), owner);
        });
}

void X11PrimarySelection::readContents(
    const QStringList &types, QObject *context, Pasteboard::ReadCallback done)
{
    QPointer<QObject> guard(context);
    m_reader.read(types, [guard, done](const Pasteboard::Read &read) {
        if (guard)
            done(read);
    });
}

template<> std::unique_ptr<PrimarySelection> Platform::createDefault<PrimarySelection>()
{
    return std::make_unique<X11PrimarySelection>();
}
