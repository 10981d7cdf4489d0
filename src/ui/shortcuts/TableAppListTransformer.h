#pragma once

#include <QVariant>

// Whether a group's application list is hidden: it is shown only for the rules that name applications,
// 1 (all but these) and 2 (only these).
class TableAppListTransformer
{
public:
    static bool transformedValue(const QVariant &rule);
};
