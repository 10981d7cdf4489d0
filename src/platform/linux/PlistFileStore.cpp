/*
 * Keeps a dictionary of settings loaded lazily from a property-list file and writes it back when
 * changed. Every edit goes through changed(), which marks the store dirty and starts a zero-delay
 * timer. All edits made before control returns to the event loop therefore end in one
 * synchronize(). load() decides, through m_writable, whether writing is allowed at all.
 */
#include "PlistFileStore.h"

#include "foundation/Logging.h"
#include "foundation/PropertyList.h"

PlistFileStore::PlistFileStore(const QString &path)
    : m_path(path)
{
    // A single-shot timer with no delay fires on the next event-loop turn, and restarting it while
    // it is pending merges the saves into one.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    QObject::connect(&m_saveTimer, &QTimer::timeout, &m_saveTimer, [this] { synchronize(); });
}

PlistFileStore::~PlistFileStore()
{
    synchronize();
}

QVariant PlistFileStore::value(const QString &key) const
{
    return values().value(key);
}

bool PlistFileStore::contains(const QString &key) const
{
    return values().contains(key);
}

bool PlistFileStore::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    auto stored = PropertyList::normalized(value);
    if (!stored) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Not saving %1 in %2: %3").arg(key, m_path, stored.error());
        return false;
    }
    OrderedDict &all = values();
    // An identical value leaves the store clean, so no write follows.
    if (all.contains(key) && all.value(key) == *stored)
        return true;
    all.insert(key, *stored);
    changed();
    return true;
}

void PlistFileStore::remove(const QString &key)
{
    if (values().remove(key))
        changed();
}

bool PlistFileStore::synchronize()
{
    m_saveTimer.stop();
    if (!m_dirty)
        return true;
    // m_dirty stays set, so every later call also returns false until reload().
    if (!m_writable)
        return false;
    auto written = PropertyList::writeFile(m_path, QVariant::fromValue(*m_values));
    // A failed write keeps the changes dirty, so the next synchronize() tries again.
    if (!written) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Cannot write %1: %2").arg(m_path, written.error());
        return false;
    }
    m_dirty = false;
    return true;
}

void PlistFileStore::reload()
{
    m_saveTimer.stop();
    m_dirty = false;
    m_writable = true;
    m_values.reset();
}

OrderedDict &PlistFileStore::values() const
{
    if (!m_values)
        load();
    return *m_values;
}

void PlistFileStore::load() const
{
    // Starting empty makes a missing file read as an empty dictionary.
    m_values.emplace();
    const auto read = PropertyList::readFile(m_path);
    if (read.status == PropertyList::Status::Missing)
        return;
    if (read.ok() && read.value.metaType() == QMetaType::fromType<OrderedDict>()) {
        m_values = read.value.value<OrderedDict>();
        return;
    }
    const QString reason = read.ok() ? QStringLiteral("it does not hold a dictionary") : read.error;
    // An empty path means the file could not be moved. Writing would overwrite it, so writes are
    // disabled and changes stay in memory.
    if (PropertyList::moveAside(m_path, reason).isEmpty()) {
        m_writable = false;
        qCCritical(lcPlatform).noquote()
            << QStringLiteral("Settings in %1 are kept in memory only, so the unreadable file stays as it is")
                   .arg(m_path);
    }
}

void PlistFileStore::changed()
{
    m_dirty = true;
    m_saveTimer.start();
}
