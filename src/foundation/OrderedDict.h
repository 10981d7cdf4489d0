#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

class QDebug;

// A dictionary of values by string key that remembers the order in which its
// keys were first inserted, as a property-list dictionary read from a file
// does. Replacing a value keeps its place; removing a key closes the gap.
class OrderedDict
{
public:
    using Entry = std::pair<QString, QVariant>;
    using const_iterator = QList<Entry>::const_iterator;

    OrderedDict() = default;
    OrderedDict(std::initializer_list<Entry> entries);
    // The map's entries in its (sorted) key order.
    static OrderedDict fromMap(const QVariantMap &map);

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    bool contains(const QString &key) const { return indexOf(key) >= 0; }
    void insert(const QString &key, const QVariant &value);
    // False when the key was not there.
    bool remove(const QString &key);

    QStringList keys() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

    // Dictionary equality: the same keys with equal values, in any order.
    bool operator==(const OrderedDict &other) const;
    bool operator!=(const OrderedDict &other) const { return !(*this == other); }

private:
    qsizetype indexOf(const QString &key) const;
    void rebuildIndex();

    QList<Entry> m_entries;
    // Kept only for larger dictionaries; small ones are searched in order,
    // which is faster and spares the many small dictionaries of a file a hash each.
    QHash<QString, qsizetype> m_index;
};

QDebug operator<<(QDebug debug, const OrderedDict &dict);

Q_DECLARE_METATYPE(OrderedDict)
