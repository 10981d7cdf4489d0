/*
 * Posts notices to the session bus notification service with an asynchronous Notify call. When
 * there is no bus, or the call fails, it shows a ReminderNoticeWindow instead. Each notice gets a
 * local number from a counter, and that number is returned at once. The service's reply id is
 * mapped to the local number, so an ActionInvoked signal with the open action emits opened with
 * that number. Fallback windows emit opened directly and are stacked by how many are still open.
 */
#include "FreedesktopNotifications.h"

#include "foundation/Logging.h"
#include "platform/linux/ReminderNoticeWindow.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

FreedesktopNotifications::FreedesktopNotifications()
{
    // The old-style SLOT string must match the slot's signature (quint32, QString) exactly, or the
    // signal is never delivered.
    QDBusConnection::sessionBus().connect(
        Service, Path, Service, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(quint32, QString)));
}

FreedesktopNotifications::~FreedesktopNotifications()
{
    // Windows that were already deleted are null in their QPointer, and deleting null does
    // nothing.
    qDeleteAll(m_windows);
}

quint32 FreedesktopNotifications::notify(const Notice &notice)
{
    // Pre-increment: the first notice is numbered 1.
    const quint32 number = ++m_lastNotice;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // With no bus the window shows at once under the same number.
        showWindow(number, notice);
        return number;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    // No expiry (0): a reminder stays until the user deals with it.
    call.setArguments({ ApplicationName, quint32(0), QString(), notice.summary, notice.body,
        QStringList { OpenAction, tr("Open") }, QVariantMap(), qint32(0) });
    // A service that is not running is never started for us: the window stands in.
    call.setAutoStartService(false);
    // The watcher is parented to this object and freed by answered.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The notice is copied into the lambda so that a failed call can still show it in a window.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, number, notice](QDBusPendingCallWatcher *finished) { answered(finished, number, notice); });
    return number;
}

void FreedesktopNotifications::answered(QDBusPendingCallWatcher *call, quint32 notice, const Notice &shown)
{
    // deleteLater, because this runs inside the watcher's own finished signal.
    call->deleteLater();
    const QDBusPendingReply<quint32> reply = *call;
    if (reply.isError()) {
        qCInfo(lcPlatform) << "No notification service answered:" << reply.error().message();
        showWindow(notice, shown);
        return;
    }
    // A repeated server id overwrites the old entry, so the latest notice wins.
    m_byServerId.insert(reply.value(), notice);
}

void FreedesktopNotifications::actionInvoked(quint32 serverId, const QString &action)
{
    // Server ids not in the map are ignored.
    if (action == OpenAction && m_byServerId.contains(serverId))
        emit opened(m_byServerId.value(serverId));
}

void FreedesktopNotifications::showWindow(quint32 notice, const Notice &shown)
{
    // Removing closed windows first means the list's size counts only open windows, and that count
    // sets the new window's place.
    m_windows.removeAll(nullptr);
    auto *window = new ReminderNoticeWindow(shown.summary, shown.body);
    m_windows.append(window);
    connect(window, &ReminderNoticeWindow::openRequested, this, [this, notice] { emit opened(notice); });
    // With two windows still open, the new one gets place 2.
    window->showAtTopRight(int(m_windows.size()) - 1);
}

template<> std::unique_ptr<DesktopNotifications> Platform::createDefault<DesktopNotifications>()
{
    return std::make_unique<FreedesktopNotifications>();
}
