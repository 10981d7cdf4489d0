#pragma once

#include "platform/Speaker.h"

#include <QStringList>

// Speaks nothing; keeps what it was asked to speak.
class FakeSpeaker : public Speaker
{
public:
    static FakeSpeaker *install();

    void speak(const QString &text) override { m_spoken << text; }
    const QStringList &spoken() const { return m_spoken; }

private:
    QStringList m_spoken;
};
