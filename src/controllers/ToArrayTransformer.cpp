/*
 * Wraps a valid value as a one-element list and an invalid one as the empty list. Reading back
 * takes the first element, or a QList<int> holding 0 for an empty selection, and logs what it
 * returns.
 */
#include "ToArrayTransformer.h"

#include "foundation/Logging.h"

QVariantList ToArrayTransformer::transformedValue(const QVariant &value)
{
    if (!value.isValid())
        return {};
    return { value };
}

QVariant ToArrayTransformer::reverseTransformedValue(const QVariantList &selection)
{
    const QVariant value = selection.isEmpty() ? QVariant::fromValue(QList<int> { 0 }) : selection.first();
    qCInfo(lcUi) << "    reverse select:" << value;
    return value;
}
