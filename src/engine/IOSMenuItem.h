#pragma once

#include <QString>
#include <functional>

// One entry of the selection popup: its title and what a press on its button does (nothing when empty).
struct IOSMenuItem
{
    QString title;
    std::function<void()> action;
};
