#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The records of the user's private cloud database, as the iCloud backup
// uses them: records of a type, each with one bytes field "data". Every call
// answers once, from the event loop, after it has returned; an error text is
// the service's own.
class ICloudRecordStore
{
public:
    // The most records one request writes, deletes or returns.
    static constexpr int BatchSize = 200;
    static inline const QString DataField = QStringLiteral("data");

    struct Record
    {
        QString name;
        // Absent when the record has no "data" field.
        std::optional<QByteArray> data;
    };
    using Done = std::function<void(bool success, const QString &error)>;
    using Queried = std::function<void(bool success, const QString &error, const QList<Record> &records)>;

    virtual ~ICloudRecordStore() = default;

    // Whether the database can be reached at all (signed in, set up).
    virtual bool isAvailable() const = 0;
    // Every record of the type, in the database's order, following its batches to the last.
    virtual void queryAll(const QString &recordType, Queried queried) = 0;
    // New records of the type, one per "data" value, in order.
    virtual void create(const QString &recordType, const QList<QByteArray> &data, Done done) = 0;
    virtual void deleteByName(const QStringList &recordNames, Done done) = 0;
};
