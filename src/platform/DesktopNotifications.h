#pragma once

#include "platform/Platform.h"

#include <QObject>
#include <QString>

// Notices on the desktop that stay until the user deals with them. Each has a
// number; opened() names the notice whose "open" the user chose.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    struct Notice
    {
        QString summary;
        QString body;

        bool operator==(const Notice &) const = default;
    };

    static inline const QString ApplicationName = QStringLiteral("Tallowfen");

    // Shows the notice and answers its number.
    virtual quint32 notify(const Notice &notice) = 0;

signals:
    void opened(quint32 notice);
};

template<> std::unique_ptr<DesktopNotifications> Platform::createDefault<DesktopNotifications>();
