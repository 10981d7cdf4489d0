#pragma once

#include <QString>
#include <QVariant>

// The plain text of a plain or styled text; the empty text for any other value.
class ToStringTransformer
{
public:
    static QString transformedValue(const QVariant &value);
};
