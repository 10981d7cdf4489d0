#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One entry of the selection popup: its title and what a press on its button does (nothing when empty).
struct IOSMenuItem
{
    QString title;
    std::function<void()> action;

    // The titles of the items, in their order, as their buttons show them.
    static QStringList titles(const QList<IOSMenuItem> &items)
    {
        QStringList result;
        for (const IOSMenuItem &item : items)
            result << item.title;
        return result;
    }
};
