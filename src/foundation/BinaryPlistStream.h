#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <span>
#include <vector>

class QIODevice;

// Writes a property list in the binary form ("bplist00") to a device object by
// object, as the objects are made, so that a list of hundreds of thousands of
// objects never stands whole in memory. An object's index is taken first
// (reserve), and its bytes follow once the indexes of what it holds are known:
// a collection is written after its items, and the table of offsets at the end
// says where each object lies. Equal strings are written once.
class BinaryPlistStream
{
public:
    enum class Kind { Array, Dictionary };

    // Every reference to an object takes referenceSize bytes (1, 2, 4 or 8),
    // enough for the index of the last object written.
    BinaryPlistStream(QIODevice &device, int referenceSize);

    // The fewest bytes that hold the indexes of that many objects.
    static int referenceSizeFor(quint64 objectCount);

    // The index of an object whose bytes come later, by writeCollection.
    quint64 reserve();
    // Writes a string, number, boolean, date, data or UID now, and gives its index.
    quint64 writeScalar(const QVariant &value);
    // The index of the string, written now unless an equal one was.
    quint64 writeString(const QString &text);
    // Writes the reserved object: an array of the items, or a dictionary of the
    // keys followed by their values.
    void writeCollection(quint64 index, Kind kind, std::span<const quint64> references);
    // Writes the reserved object as a dictionary of the keys and the values at the same places.
    void writeDictionary(quint64 index, std::span<const quint64> keys, std::span<const quint64> values);
    // Writes the table of offsets and the trailer, with `top` as the root object.
    Result<void> finish(quint64 top);

private:
    quint64 startObject(quint64 index);
    void appendReferences(std::span<const quint64> references);
    void flushBuffer();

    QIODevice &m_device;
    const int m_referenceSize;
    QByteArray m_buffer; // written to the device in blocks
    quint64 m_flushed = 0; // bytes handed to the device so far
    std::vector<quint64> m_offsets; // by object index
    QHash<QString, quint64> m_strings;
    QString m_error;
};
