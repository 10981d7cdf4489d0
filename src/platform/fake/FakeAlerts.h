#pragma once

#include "platform/Alerts.h"

#include <QList>
#include <QStringList>

// Records every alert; a test answers the pending ones when it wants to.
class FakeAlerts : public Alerts
{
public:
    static FakeAlerts *install();

    void show(const Alert &alert, Answer answer) override;

    const QList<Alert> &shown() const { return m_shown; }
    // Each alert shown as "title: text".
    QStringList titlesAndTexts() const;
    // Presses the given button of the oldest unanswered alert; false when none waits.
    bool answer(int button);

private:
    QList<Alert> m_shown;
    QList<Answer> m_pending;
};
