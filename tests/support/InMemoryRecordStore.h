#pragma once

#include "web/ICloudRecordStore.h"

#include <QHash>
#include <QList>
#include <optional>

// A private cloud database held in memory: records by type in the order they
// were written, named "record-<n>". It answers from the event loop as the
// real one does, and can refuse one record of a write with a text, writing
// the ones before it.
class InMemoryRecordStore : public ICloudRecordStore
{
public:
    bool available = true;
    // The index, within one create call, of the record refused, and the text it is refused with.
    std::optional<qsizetype> refusedRecord;
    QString refusal;
    QHash<QString, QList<Record>> records;

    bool isAvailable() const override { return available; }
    void queryAll(const QString &recordType, Queried queried) override;
    void create(const QString &recordType, const QList<QByteArray> &data, Done done) override;
    void deleteByName(const QStringList &recordNames, Done done) override;

    // A record of the type with the data, or without a "data" field.
    void add(const QString &recordType, const std::optional<QByteArray> &data);
    QStringList names(const QString &recordType) const;

private:
    int m_next = 0;
};
