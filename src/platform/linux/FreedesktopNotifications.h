#pragma once

#include "platform/DesktopNotifications.h"

#include <QHash>
#include <QPointer>

class QDBusPendingCallWatcher;
class ReminderNoticeWindow;

// Notices through the desktop's notification service (org.freedesktop.Notifications
// on the session bus), which keeps them until the user closes them; clicking
// one opens it. Without such a service each notice is a small window of our
// own at the top right of the screen.
class FreedesktopNotifications : public DesktopNotifications
{
    Q_OBJECT

public:
    static inline const QString Service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString Path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString OpenAction = QStringLiteral("default");

    FreedesktopNotifications();
    ~FreedesktopNotifications() override;

    quint32 notify(const Notice &notice) override;

private slots:
    void actionInvoked(quint32 serverId, const QString &action);

private:
    void answered(QDBusPendingCallWatcher *call, quint32 notice, const Notice &shown);
    void showWindow(quint32 notice, const Notice &shown);

    quint32 m_lastNotice = 0;
    // The service's numbers of our notices.
    QHash<quint32, quint32> m_byServerId;
    QList<QPointer<ReminderNoticeWindow>> m_windows;
};
