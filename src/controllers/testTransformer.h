#pragma once

#include <QColor>
#include <QVariant>

// Light grey for a true value, black for a false one.
class testTransformer
{
public:
    static QColor transformedValue(const QVariant &flag);
};
