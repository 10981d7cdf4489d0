#pragma once

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>

// The desktop's notification service, stood in by a small program on the
// session bus of this process's environment, which records every notice it
// is given.
class NotificationStandIn
{
public:
    struct Notice
    {
        QDateTime received;
        QString summary;
        QString body;
        int timeout = -1;
        QString actions;
        QString application;
    };

    NotificationStandIn() = default;
    ~NotificationStandIn();
    NotificationStandIn(const NotificationStandIn &) = delete;
    NotificationStandIn &operator=(const NotificationStandIn &) = delete;

    // Starts it and waits until it owns the service's name.
    bool start();
    QList<Notice> notices() const;
    // Waits until a notice of the summary has come; absent when none comes in time.
    std::optional<Notice> waitForNotice(const QString &summary, int timeoutMs = 15'000) const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};
