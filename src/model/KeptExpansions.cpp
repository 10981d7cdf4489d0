#include "KeptExpansions.h"

#include <QHash>
#include <QMutex>

namespace {

struct Kept
{
    std::weak_ptr<ShortcutTreeNode> shortcut;
    QVariant value;
};

// Shortcuts are read on a background thread by the cloud restore, so the table is locked.
struct Table
{
    QMutex mutex;
    QHash<const ShortcutTreeNode *, Kept> entries;
};

Table &table()
{
    static Table instance;
    return instance;
}

} // namespace

void KeptExpansions::keep(const std::shared_ptr<ShortcutTreeNode> &shortcut, const QVariant &value)
{
    Table &kept = table();
    const QMutexLocker lock(&kept.mutex);
    // Entries of shortcuts that are gone are dropped here; there are only ever a few.
    kept.entries.removeIf([](const auto &entry) { return entry.value().shortcut.expired(); });
    kept.entries.insert(shortcut.get(), Kept { shortcut, value });
}

std::optional<QVariant> KeptExpansions::keptFor(const ShortcutTreeNode &shortcut)
{
    Table &kept = table();
    const QMutexLocker lock(&kept.mutex);
    const auto it = kept.entries.find(&shortcut);
    if (it == kept.entries.end())
        return std::nullopt;
    // The address may have been reused by a new shortcut after the one it was kept for went away.
    if (it->shortcut.lock().get() != &shortcut || shortcut.expansion()) {
        kept.entries.erase(it);
        return std::nullopt;
    }
    return it->value;
}
