#pragma once

#include <QVariant>

// True when there is no value.
class boolNumberTransformer
{
public:
    static bool transformedValue(const QVariant &value);
};
