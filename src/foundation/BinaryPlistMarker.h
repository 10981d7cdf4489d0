#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The bytes of a binary property list that its reader and its stream must agree on. Every object starts
// with a marker byte: the high four bits name the object's kind, the low four hold its size (numbers,
// as a power of two of bytes), its count (characters, bytes or references) or, for the simple kind, the
// value itself.
namespace BinaryPlistMarker {

inline constexpr QByteArrayView Magic("bplist00");

enum Kind : quint8 {
    Simple = 0x0,
    Integer = 0x1,
    Real = 0x2,
    Date = 0x3,
    Data = 0x4,
    AsciiString = 0x5,
    Utf16String = 0x6,
    Uid = 0x8,
    Array = 0xA,
    Set = 0xC,
    Dictionary = 0xD,
};

// The low four bits of the simple kind.
enum SimpleValue : quint8 {
    Null = 0x0,
    False = 0x8,
    True = 0x9,
};

// The low four bits when a count of 15 or more follows the marker as an integer object.
inline constexpr quint8 CountFollows = 0x0F;

constexpr quint8 marker(Kind kind, quint8 low)
{
    return quint8(kind << 4 | low);
}

constexpr int kindOf(quint8 marker)
{
    return marker >> 4;
}

constexpr quint8 lowBitsOf(quint8 marker)
{
    return marker & 0x0F;
}

} // namespace BinaryPlistMarker
