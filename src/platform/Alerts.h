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
    // Shown with the sign of a grave question, for answers that destroy data.
    bool critical = false;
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
