/*
 * Hides the application list for every rule except the numbers 1 and 2.
 */
#include "TableAppListTransformer.h"

bool TableAppListTransformer::transformedValue(const QVariant &rule)
{
    bool isNumber = false;
    const int value = rule.toInt(&isNumber);
    return !isNumber || (value != 1 && value != 2);
}
