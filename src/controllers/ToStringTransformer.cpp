/*
 * Only exact metatypes count: a QString is returned as it is, a StyledText or PlainOrStyledText
 * goes through convertToString. Any other value gives the empty string, even one that could
 * convert to a string.
 */
#include "ToStringTransformer.h"

#include "foundation/StyledText.h"
#include "model/PlainOrStyledText.h"

QString ToStringTransformer::transformedValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    if (value.metaType() == QMetaType::fromType<StyledText>())
        return value.value<StyledText>().convertToString();
    if (value.metaType() == QMetaType::fromType<PlainOrStyledText>())
        return value.value<PlainOrStyledText>().convertToString();
    return QString();
}
