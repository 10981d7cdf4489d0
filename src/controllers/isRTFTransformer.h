#pragma once

#include <QVariant>

// Whether a value is styled text (on its own or as the styled kind of a plain-or-styled text).
class isRTFTransformer
{
public:
    static bool transformedValue(const QVariant &value);
};
