#pragma once

#include "foundation/BinaryPlistStream.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Writes property-list values in the binary form ("bplist00"), from the same
// Qt values that PropertyList writes as XML, through a BinaryPlistStream.
// Written here rather than by libplist, whose binary writer slows down more
// than linearly with the number of objects: a clip history of ten thousand
// clips took it a third of a second.
class BinaryPlistWriter
{
public:
    // The whole property list as bytes.
    static Result<QByteArray> write(const QVariant &root);

    explicit BinaryPlistWriter(BinaryPlistStream &stream);
    // Writes the value and what it holds, and gives the index of its object; 0 after an error.
    quint64 add(const QVariant &value, int depth = 0);
    // Empty unless a value could not be written.
    const QString &error() const { return m_error; }

private:
    quint64 addString(const QString &text);
    quint64 addCollection(BinaryPlistStream::Kind kind, const QVariant &value, int depth);
    void fail(const QString &error);

    BinaryPlistStream &m_stream;
    QString m_error;
};
