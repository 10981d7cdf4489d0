/*
 * Type-checked readers for property-list values: each function returns a value only when the
 * QVariant already holds the asked-for type, and never converts one type into another. The two
 * list readers build on this, keeping the elements that match and dropping the rest.
 */
#include "PlistValues.h"

namespace PlistValues {

std::optional<QString> string(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
}

std::optional<qint64> integer(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        // A boolean gives 0 or 1. A string is never parsed, even when it holds only digits.
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> data(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? std::optional(value.toByteArray()) : std::nullopt;
}

std::optional<QStringList> strings(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList strings;
    for (const QVariant &element : value.toList()) {
        if (const std::optional<QString> found = string(element))
            strings << *found;
    }
    return strings;
}

QList<OrderedDict> dictionaries(const QVariant &value)
{
    QList<OrderedDict> dicts;
    for (const QVariant &element : value.toList()) {
        // The test is for OrderedDict exactly, so a plain QVariantMap element is left out as well.
        if (element.metaType() == QMetaType::fromType<OrderedDict>())
            dicts << *static_cast<const OrderedDict *>(element.constData());
    }
    return dicts;
}

} // namespace PlistValues
