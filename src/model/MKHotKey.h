#pragma once

#include "foundation/OrderedDict.h"

#include <QString>
#include <QtGlobal>

// A global key combination as it is recorded and stored: the key's
// character without modifiers, its key code and the modifier flags of
// MacKeys (other bits of a recorded event are kept as they came). The empty
// hot key (no character, code 0, no flags) stands for "no key".
class MKHotKey
{
public:
    static inline const QString CharacterKey = QStringLiteral("character");
    static inline const QString KeyCodeKey = QStringLiteral("keyCode");
    static inline const QString ModifierFlagsKey = QStringLiteral("modifierFlags");

    MKHotKey() = default;
    MKHotKey(const QString &character, quint64 keyCode, quint64 modifierFlags);

    const QString &character() const { return m_character; }
    quint64 keyCode() const { return m_keyCode; }
    quint64 modifierFlags() const { return m_modifierFlags; }
    void setCharacter(const QString &character) { m_character = character; }
    void setKeyCode(quint64 keyCode) { m_keyCode = keyCode; }
    void setModifierFlags(quint64 modifierFlags) { m_modifierFlags = modifierFlags; }

    bool isEmpty() const { return m_character.isEmpty() && m_keyCode == 0 && m_modifierFlags == 0; }

    // Key code and flags decide; the character is not compared.
    bool isEqual(const MKHotKey &other) const;
    bool operator==(const MKHotKey &other) const { return isEqual(other); }

    // The text shown for the key, "Ctrl+Alt+J": the modifiers in the order
    // Ctrl, Alt, Shift, Super, then the key; empty for the empty hot key.
    QString description() const;
    // The stored form: character, and key code and flags cut to 32 bits.
    OrderedDict hotkeyToDict() const;

private:
    QString m_character;
    quint64 m_keyCode = 0;
    quint64 m_modifierFlags = 0;
};
