#pragma once

#include <QString>
#include <QVariant>

// The editor panel's caption: "Group Name:" for a group, "Shortcut:" for a shortcut.
class NameLabelFormatters
{
public:
    static QString transformedValue(const QVariant &isGroup);
};
