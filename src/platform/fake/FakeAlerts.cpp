/*
 * Keeps every alert shown and a queue of answer callbacks beside it; answer() takes from the
 * front, so alerts are answered oldest first while shown() keeps them all.
 */
#include "FakeAlerts.h"

FakeAlerts *FakeAlerts::install()
{
    auto alerts = std::make_unique<FakeAlerts>();
    FakeAlerts *raw = alerts.get();
    Platform::install<Alerts>(std::move(alerts));
    return raw;
}

void FakeAlerts::show(const Alert &alert, Answer answer)
{
    m_shown << alert;
    m_pending << answer;
}

QStringList FakeAlerts::titlesAndTexts() const
{
    QStringList texts;
    for (const Alert &alert : m_shown)
        texts << alert.title + QStringLiteral(": ") + alert.text;
    return texts;
}

bool FakeAlerts::answer(int button)
{
    if (m_pending.isEmpty())
        return false;
    Answer answer = m_pending.takeFirst();
    // A null callback still uses up its alert.
    if (answer)
        answer(button);
    return true;
}
