/*
 * Builds, compares, names and serialises a recorded key combination; equality looks only at key
 * code and flags, the text joins translated modifier names with '+', and the stored form narrows
 * both numbers to 32 bits.
 */
#include "MKHotKey.h"

#include "platform/MacKeys.h"

#include <QCoreApplication>

MKHotKey::MKHotKey(const QString &character, quint64 keyCode, quint64 modifierFlags)
    : m_character(character)
    , m_keyCode(keyCode)
    , m_modifierFlags(modifierFlags)
{ }

bool MKHotKey::isEqual(const MKHotKey &other) const
{
    return m_keyCode == other.m_keyCode && m_modifierFlags == other.m_modifierFlags;
}

QString MKHotKey::description() const
{
    // QT_TRANSLATE_NOOP only marks the names for translation; translate() looks them up in the
    // "MKHotKey" context at each call.
    static const std::pair<MacKeys::Flags, const char *> modifierNames[] = {
        { MacKeys::Command, QT_TRANSLATE_NOOP("MKHotKey", "Ctrl") },
        { MacKeys::Option, QT_TRANSLATE_NOOP("MKHotKey", "Alt") },
        { MacKeys::Shift, QT_TRANSLATE_NOOP("MKHotKey", "Shift") },
        { MacKeys::Control, QT_TRANSLATE_NOOP("MKHotKey", "Super") },
    };
    QString text;
    for (const auto &[flag, name] : modifierNames) {
        if (m_modifierFlags & flag)
            text += QCoreApplication::translate("MKHotKey", name) + u'+';
    }
    // Space and tab have no visible glyph, so they get translated names instead.
    if (m_character == QStringLiteral(" "))
        return text + QCoreApplication::translate("MKHotKey", "Space");
    if (m_character == QStringLiteral("\t"))
        return text + QCoreApplication::translate("MKHotKey", "Tab");
    return text + m_character.toUpper();
}

OrderedDict MKHotKey::hotkeyToDict() const
{
    // A code of 0x100000026 is stored as 38: the cast to quint32 drops the high bits before the
    // widening to qint64.
    return {
        { CharacterKey, m_character },
        { KeyCodeKey, qint64(quint32(m_keyCode)) },
        { ModifierFlagsKey, qint64(quint32(m_modifierFlags)) },
    };
}
