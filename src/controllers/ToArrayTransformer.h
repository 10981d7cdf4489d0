#pragma once

#include <QVariant>
#include <QVariantList>

// One selected value as the one-element selection of a list, and back.
class ToArrayTransformer
{
public:
    static QVariantList transformedValue(const QVariant &value);
    // The first element; for the empty selection the index path of the first row, a QList<int> holding 0.
    static QVariant reverseTransformedValue(const QVariantList &selection);
};
