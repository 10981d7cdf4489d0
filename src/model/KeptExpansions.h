#pragma once

#include "model/ShortcutTreeNode.h"

#include <QVariant>
#include <memory>
#include <optional>

// The "expansion" values of a shortcut file that could not be read (data that
// is no valid archive, a value of the wrong type), held beside the shortcut
// they were read for. The shortcut shows no expansion meanwhile; as long as
// nobody gives it one, the file is written with the original value, so a
// value this version cannot read is not lost by loading and saving.
class KeptExpansions
{
public:
    static void keep(const std::shared_ptr<ShortcutTreeNode> &shortcut, const QVariant &value);
    // The kept value while the shortcut still has no expansion. Asked while it has one, the kept value is
    // dropped for good.
    static std::optional<QVariant> keptFor(const ShortcutTreeNode &shortcut);
};
