/*
 * Joins names with ", " and splits text back on it; a name that itself holds ", " comes back as
 * two.
 */
#include "TagFilterTransformer.h"

QString TagFilterTransformer::transformedValue(const QStringList &names)
{
    return names.join(Separator);
}

QStringList TagFilterTransformer::reverseTransformedValue(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(Separator);
}
