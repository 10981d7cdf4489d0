/*
 * Stores entries in a list in insertion order. A dictionary larger than sixteen entries also keeps
 * a hash from key to position, and indexOf uses it whenever it is not empty. Insert appends new
 * keys and extends the hash, while remove rebuilds it because later positions shift. Equality
 * compares values key by key, whatever their order.
 */
#include "OrderedDict.h"

#include <QDebug>

namespace {
// Above this size a dictionary keeps a hash from key to position.
constexpr qsizetype IndexThreshold = 16;
} // namespace

OrderedDict::OrderedDict(std::initializer_list<Entry> entries)
{
    // A repeated key keeps its first position and takes the last value.
    for (const auto &[key, value] : entries)
        insert(key, value);
}

OrderedDict OrderedDict::fromMap(const QVariantMap &map)
{
    OrderedDict dict;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        dict.insert(it.key(), it.value());
    return dict;
}

QVariant OrderedDict::value(const QString &key, const QVariant &defaultValue) const
{
    const qsizetype index = indexOf(key);
    return index >= 0 ? m_entries.at(index).second : defaultValue;
}

void OrderedDict::insert(const QString &key, const QVariant &value)
{
    const qsizetype index = indexOf(key);
    if (index >= 0) {
        m_entries[index].second = value;
        return;
    }
    m_entries.append({ key, value });
    // With a hash already present, the new key is added at its position; otherwise the hash is
    // built when the 17th entry arrives.
    if (!m_index.isEmpty())
        m_index.insert(key, m_entries.size() - 1);
    else if (m_entries.size() > IndexThreshold)
        rebuildIndex();
}

bool OrderedDict::remove(const QString &key)
{
    const qsizetype index = indexOf(key);
    if (index < 0)
        return false;
    m_entries.removeAt(index);
    // Removal moves later entries down by one, so every stored position is stale and the hash is
    // rebuilt.
    if (!m_index.isEmpty())
        rebuildIndex();
    return true;
}

QStringList OrderedDict::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        keys.append(entry.first);
    return keys;
}

bool OrderedDict::operator==(const OrderedDict &other) const
{
    // Keys are unique, so equal sizes plus every key matched also rule out extra keys in the other
    // dictionary.
    if (size() != other.size())
        return false;
    for (const auto &[key, value] : m_entries) {
        const qsizetype index = other.indexOf(key);
        if (index < 0 || other.m_entries.at(index).second != value)
            return false;
    }
    return true;
}

qsizetype OrderedDict::indexOf(const QString &key) const
{
    if (!m_index.isEmpty())
        return m_index.value(key, -1);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == key)
            return i;
    }
    return -1;
}

void OrderedDict::rebuildIndex()
{
    m_index.clear();
    // A dictionary that has shrunk to 16 entries or fewer goes back to searching in order, with an
    // empty hash.
    if (m_entries.size() <= IndexThreshold)
        return;
    m_index.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries.at(i).first, i);
}

QDebug operator<<(QDebug debug, const OrderedDict &dict)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "OrderedDict(";
    const char *separator = "";
    for (const auto &[key, value] : dict) {
        debug << separator << key << ": " << value;
        separator = ", ";
    }
    debug << ')';
    return debug;
}
