#pragma once

#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"

#include <QList>

// The in-memory part that the fake settings stores share: values kept as the
// real stores keep them (normalised property-list values), and a record of
// every write for tests to assert on.
template<class Interface> class FakeSettingsStore : public Interface
{
public:
    struct Write
    {
        QString key;
        QVariant value; // empty for a removal

        bool operator==(const Write &) const = default;
    };

    QVariant value(const QString &key) const override { return m_values.value(key); }
    bool contains(const QString &key) const override { return m_values.contains(key); }
    bool setValue(const QString &key, const QVariant &value) override
    {
        if (!value.isValid()) {
            remove(key);
            return true;
        }
        auto stored = PropertyList::normalized(value);
        if (!stored)
            return false;
        m_values.insert(key, *stored);
        m_writes.append({ key, *stored });
        return true;
    }
    void remove(const QString &key) override
    {
        if (m_values.remove(key))
            m_writes.append({ key, {} });
    }
    bool synchronize() override
    {
        ++m_synchronizations;
        return true;
    }

    const OrderedDict &values() const { return m_values; }
    const QList<Write> &writes() const { return m_writes; }
    int synchronizations() const { return m_synchronizations; }
    void clearWrites() { m_writes.clear(); }

private:
    OrderedDict m_values;
    QList<Write> m_writes;
    int m_synchronizations = 0;
};
