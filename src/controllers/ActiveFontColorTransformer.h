#pragma once

#include <QColor>
#include <QVariant>

// The colour of an entry that is on (black) or off (red).
class ActiveFontColorTransformer
{
public:
    static QColor transformedValue(const QVariant &active);
};
