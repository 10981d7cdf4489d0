#pragma once

#include "platform/Clock.h"

class FakeClock : public Clock
{
public:
    // Installs a new fake clock in the platform registry and returns it.
    static FakeClock *install(const QDateTime &start = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));

    QDateTime now() const override { return m_now; }
    void setNow(const QDateTime &now) { m_now = now; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
