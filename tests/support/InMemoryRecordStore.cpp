/*
 * Keeps records per type in a hash and answers each call through a zero-delay timer, so
 * completions run from the event loop after the call has returned. Record names come from one
 * counter shared by all types.
 */
#include "InMemoryRecordStore.h"

#include <QTimer>

void InMemoryRecordStore::queryAll(const QString &recordType, Queried queried)
{
    // The records are copied when queryAll is called, so writes made before the timer fires are
    // not in the answer.
    const QList<Record> found = records.value(recordType);
    QTimer::singleShot(0, [queried, found] { queried(true, {}, found); });
}

void InMemoryRecordStore::create(const QString &recordType, const QList<QByteArray> &data, Done done)
{
    bool refused = false;
    for (qsizetype i = 0; i < data.size() && !refused; ++i) {
        // Records before the refused index are written and the loop stops there; for example,
        // refusing index 1 of three writes only the first. An unset index, or one at or past the
        // size, refuses nothing.
        refused = refusedRecord == i;
        if (!refused)
            add(recordType, data[i]);
    }
    QTimer::singleShot(0, [done, refused, text = refusal] { done(!refused, refused ? text : QString()); });
}

void InMemoryRecordStore::deleteByName(const QStringList &recordNames, Done done)
{
    for (QList<Record> &ofType : records)
        ofType.removeIf([&recordNames](const Record &record) { return recordNames.contains(record.name); });
    QTimer::singleShot(0, [done] { done(true, {}); });
}

void InMemoryRecordStore::add(const QString &recordType, const std::optional<QByteArray> &data)
{
    records[recordType] << Record { QStringLiteral("record-%1").arg(m_next++), data };
}

QStringList InMemoryRecordStore::names(const QString &recordType) const
{
    QStringList found;
    for (const Record &record : records.value(recordType))
        found << record.name;
    return found;
}
