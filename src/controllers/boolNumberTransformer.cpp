/*
 * True for an invalid or null variant; a held 0 still gives false.
 */
#include "boolNumberTransformer.h"

bool boolNumberTransformer::transformedValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}
