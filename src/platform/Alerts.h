#pragma once

#include "platform/Platform.h"

#include <QStringList>
#include <functional>

// A user-facing message with a short title and its buttons.
struct Alert
{
    QString title;
    QString text;
    QStringList buttons { QStringLiteral("Ok") };
    // The sign beside the text: a warning unless told otherwise; Information for what went well,
    // Critical for a grave question whose answer destroys data.
    enum class Sign { Warning, Information, Critical };
    Sign sign = Sign::Warning;
};

// Shows alerts without blocking the caller: the answer, the index of the
// pressed button, arrives later through the callback. So an alert raised from
// a timer of the engine never nests an event loop.
class Alerts
{
public:
    using Answer = std::function<void(int button)>;

    virtual ~Alerts() = default;
    virtual void show(const Alert &alert, Answer answer = {}) = 0;
};

template<> std::unique_ptr<Alerts> Platform::createDefault<Alerts>();
