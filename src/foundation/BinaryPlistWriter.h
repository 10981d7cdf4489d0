#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

// Writes a property list in the binary form ("bplist00"), from the same Qt
// values that PropertyList writes as XML. Equal strings (dictionary keys
// above all) are written once and referred to from every place that holds
// them. Written here rather than by libplist, whose binary writer slows
// down more than linearly with the number of objects: a clip history of ten
// thousand clips took it a third of a second.
class BinaryPlistWriter
{
public:
    static Result<QByteArray> write(const QVariant &root);

private:
    enum class Kind { Scalar, Array, Dictionary };
    struct Object
    {
        Kind kind = Kind::Scalar;
        QVariant value; // for a scalar
        QList<quint64> references; // an array's items; a dictionary's keys, then its values
    };

    BinaryPlistWriter() = default;

    // The index of the object that holds the value; 0 after an error.
    quint64 add(const QVariant &value, int depth);
    quint64 addString(const QString &text);
    quint64 addCollection(Kind kind, const QVariant &value, int depth);
    quint64 append(Object object);
    void fail(const QString &error);

    QByteArray serialized() const;
    void writeObject(QByteArray &out, const Object &object, int referenceSize) const;
    static void writeScalar(QByteArray &out, const QVariant &value);

    std::vector<Object> m_objects;
    QHash<QString, quint64> m_strings;
    QString m_error;
};
