#include "KeyedArchiveRegistry.h"

#include "foundation/StyledTextArchiving.h"

#include <QHash>
#include <QMutex>
#include <memory>
#include <vector>

namespace {

struct Registry
{
    // Starts with the classes of the foundation, so no user has to remember
    // to register them.
    Registry()
    {
        for (ArchivedClass &entry : StyledTextArchiving::archivedClasses())
            insert(std::move(entry));
    }

    void insert(ArchivedClass entry)
    {
        entries.push_back(std::make_unique<ArchivedClass>(std::move(entry)));
        const ArchivedClass *added = entries.back().get();
        byType.insert(added->type.id(), added);
        byName.insert(added->className, added);
    }

    QMutex mutex;
    // Entries are never freed, so a pointer handed out stays valid after a
    // later registration replaces it.
    std::vector<std::unique_ptr<ArchivedClass>> entries;
    QHash<int, const ArchivedClass *> byType;
    QHash<QString, const ArchivedClass *> byName;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void KeyedArchiveRegistry::add(ArchivedClass entry)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.insert(std::move(entry));
}

const ArchivedClass *KeyedArchiveRegistry::forType(QMetaType type)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.byType.value(type.id());
}

const ArchivedClass *KeyedArchiveRegistry::forClassName(const QString &className)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.byName.value(className);
}
