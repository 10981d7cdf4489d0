#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <optional>

// Reads a binary property list ("bplist00") one object at a time, straight from its bytes, so that a
// large keyed archive is taken in object by object instead of as a whole tree of values beside its
// bytes. Values map to Qt types as PropertyList reads them. Containers are read with everything they
// hold: the bytes must have passed PlistShapeCheck (no loops, bounded depth and expansion); everything
// else (an object's extent, its kind, a key that is no string) is checked here.
class BinaryPlistReader
{
public:
    // An array's items, or a dictionary's keys followed by its values; none for any other object.
    struct References
    {
        bool isContainer = false;
        bool isDictionary = false;
        quint64 keyCount = 0;
        QList<quint64> objects;
    };

    // Absent when the bytes are no binary property list or its trailer is damaged.
    static std::optional<BinaryPlistReader> open(const QByteArray &bytes);

    quint64 objectCount() const { return m_objectCount; }
    quint64 topObject() const { return m_top; }
    // Absent when the object or its references lie outside the file.
    std::optional<References> references(quint64 index) const;
    // The object as a value, with all it holds.
    Result<QVariant> value(quint64 index) const;

private:
    // An object's kind (the high four bits of its marker), its count (characters, bytes or
    // references; the low four bits, or the integer after the marker) and where its content starts.
    struct Header
    {
        int type = 0;
        quint64 count = 0;
        quint64 start = 0;
    };

    explicit BinaryPlistReader(const QByteArray &bytes);
    bool readTrailer();
    quint64 readNumber(quint64 pos, int width) const;
    // Absent when the object lies outside the file.
    std::optional<Header> header(quint64 index) const;
    // Whether `count` elements of `width` bytes from `start` lie within the objects.
    bool fits(quint64 start, quint64 count, quint64 width) const;
    Result<QVariant> scalar(const Header &header) const;
    Result<QVariant> text(const Header &header) const;
    Result<QVariant> container(quint64 index, int depth) const;
    Result<QVariant> valueAt(quint64 index, int depth) const;

    QByteArray m_bytes;
    const uchar *m_data = nullptr;
    int m_offsetWidth = 0;
    int m_refWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
    quint64 m_offsetTable = 0;
};
