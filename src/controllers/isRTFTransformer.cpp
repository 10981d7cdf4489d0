/*
 * A bare StyledText is always styled; a PlainOrStyledText is styled only when isStyled says so,
 * and any other type is not.
 */
#include "isRTFTransformer.h"

#include "foundation/StyledText.h"
#include "model/PlainOrStyledText.h"

bool isRTFTransformer::transformedValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<StyledText>())
        return true;
    return value.metaType() == QMetaType::fromType<PlainOrStyledText>()
        && value.value<PlainOrStyledText>().isStyled();
}
