/*
 * Turns a stored hot-key dictionary into an MKHotKey, checking the type of each field.
 */
#include "HotKey.h"

namespace {

std::optional<quint64> integerField(const OrderedDict &dict, const QString &key)
{
    const QVariant value = dict.value(key);
    // A missing field counts as 0, not as a failure. Only a present value of another type fails,
    // e.g. a key code stored as a double.
    if (!value.isValid())
        return 0;
    if (value.metaType() != QMetaType::fromType<qint64>())
        return std::nullopt;
    return quint64(value.toLongLong());
}

} // namespace

std::optional<MKHotKey> HotKey::convertToHotKey(const OrderedDict &dict)
{
    const QVariant character = dict.value(MKHotKey::CharacterKey);
    // An absent character becomes an empty string through toString.
    if (character.isValid() && character.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    const std::optional<quint64> keyCode = integerField(dict, MKHotKey::KeyCodeKey);
    const std::optional<quint64> flags = integerField(dict, MKHotKey::ModifierFlagsKey);
    if (!keyCode || !flags)
        return std::nullopt;
    return MKHotKey(character.toString(), *keyCode, *flags);
}
