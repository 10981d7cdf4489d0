#pragma once

#include "foundation/OrderedDict.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <optional>

// Values taken from a property list that another program wrote. Nothing in it
// is trusted: a value of another type than the one asked for reads as
// missing, and elements of other types are left out of lists.
namespace PlistValues {

std::optional<QString> string(const QVariant &value);
// An integer, or a real or boolean taken as one.
std::optional<qint64> integer(const QVariant &value);
std::optional<QByteArray> data(const QVariant &value);
// The strings of an array.
std::optional<QStringList> strings(const QVariant &value);
// The dictionaries of an array; none when the value is no array.
QList<OrderedDict> dictionaries(const QVariant &value);

} // namespace PlistValues
