#pragma once

#include "platform/DesktopNotifications.h"

#include <QList>

// Records every notice shown; a test opens one as a user would.
class FakeDesktopNotifications : public DesktopNotifications
{
    Q_OBJECT

public:
    // Installs a new fake in the platform registry and returns it.
    static FakeDesktopNotifications *install();

    quint32 notify(const Notice &notice) override
    {
        m_shown.append(notice);
        return quint32(m_shown.size());
    }

    const QList<Notice> &shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }
    // The user opens the notice with the number.
    void open(quint32 notice) { emit opened(notice); }

private:
    QList<Notice> m_shown;
};
