/*
 * Checks the fixed tables of X11KeyTable that link X keysyms, XKB key place names and modifier
 * state bits to MacKeys codes and flags, in both directions. The round-trip slot walks every code
 * below 128, so no two codes may share a keysym or a place.
 */
#include "TestMain.h"
#include "platform/x11/X11KeyTable.h"

using namespace MacKeys;

// Lets xkb_keysym_t values travel in data columns.
Q_DECLARE_METATYPE(xkb_keysym_t)

class X11KeyTableTest : public QObject
{
    Q_OBJECT

private slots:
    void keysymsGiveCodes_data()
    {
        QTest::addColumn<xkb_keysym_t>("keysym");
        QTest::addColumn<KeyCode>("code");
        // Upper-case and lower-case letters give the same code.
        QTest::newRow("c") << xkb_keysym_t(XKB_KEY_c) << C;
        QTest::newRow("C") << xkb_keysym_t(XKB_KEY_C) << C;
        QTest::newRow("v") << xkb_keysym_t(XKB_KEY_v) << V;
        QTest::newRow("w") << xkb_keysym_t(XKB_KEY_w) << W;
        QTest::newRow("x") << xkb_keysym_t(XKB_KEY_x) << X;
        QTest::newRow("k") << xkb_keysym_t(XKB_KEY_k) << K;
        // The backwards-erasing key gives Delete, the Delete keysym gives forward delete, and
        // Insert gives Help.
        QTest::newRow("BackSpace is Delete") << xkb_keysym_t(XKB_KEY_BackSpace) << Delete;
        QTest::newRow("Delete is forward delete") << xkb_keysym_t(XKB_KEY_Delete) << ForwardDelete;
        QTest::newRow("keypad Delete") << xkb_keysym_t(XKB_KEY_KP_Delete) << ForwardDelete;
        QTest::newRow("Insert is Help") << xkb_keysym_t(XKB_KEY_Insert) << Help;
        QTest::newRow("Home") << xkb_keysym_t(XKB_KEY_Home) << Home;
        QTest::newRow("End") << xkb_keysym_t(XKB_KEY_End) << End;
        QTest::newRow("Prior") << xkb_keysym_t(XKB_KEY_Prior) << PageUp;
        QTest::newRow("Next") << xkb_keysym_t(XKB_KEY_Next) << PageDown;
        QTest::newRow("Left") << xkb_keysym_t(XKB_KEY_Left) << LeftArrow;
        QTest::newRow("Right") << xkb_keysym_t(XKB_KEY_Right) << RightArrow;
        QTest::newRow("Up") << xkb_keysym_t(XKB_KEY_Up) << UpArrow;
        QTest::newRow("Down") << xkb_keysym_t(XKB_KEY_Down) << DownArrow;
        // Keypad digits keep their own codes, while keypad navigation keysyms such as KP_Home and
        // KP_Delete give the main keys.
        QTest::newRow("keypad 7") << xkb_keysym_t(XKB_KEY_KP_7) << Keypad7;
        QTest::newRow("keypad Home") << xkb_keysym_t(XKB_KEY_KP_Home) << Home;
        QTest::newRow("keypad Enter") << xkb_keysym_t(XKB_KEY_KP_Enter) << KeypadEnter;
        QTest::newRow("F1") << xkb_keysym_t(XKB_KEY_F1) << F1;
        QTest::newRow("Return") << xkb_keysym_t(XKB_KEY_Return) << Return;
        // Keysyms with no entry in the table, such as AltGr or a non-Latin letter, give NoKey.
        QTest::newRow("AltGr") << xkb_keysym_t(XKB_KEY_ISO_Level3_Shift) << NoKey;
        QTest::newRow("Cyrillic letter") << xkb_keysym_t(XKB_KEY_Cyrillic_es) << NoKey;
        // Shifted symbols are found through the unshifted keysym of their key.
        QTest::newRow("exclam") << xkb_keysym_t(XKB_KEY_exclam) << NoKey;
        QTest::newRow("no symbol") << xkb_keysym_t(XKB_KEY_NoSymbol) << NoKey;
    }

    void keysymsGiveCodes()
    {
        QFETCH(xkb_keysym_t, keysym);
        QFETCH(KeyCode, code);
        QCOMPARE(X11KeyTable::keyCodeForKeysym(keysym), code);
    }

    // The names of the places of the keys, not the X keycodes: X keycode 115
    // is End, 117 Page Down and 119 Delete, whereas codes 115, 117 and 119
    // are Home, forward delete and End.
    void keyNamesGiveCodes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<KeyCode>("code");
        // XKB names keys by place: AB03 is the third key of the bottom letter row, and AE01 the
        // first key of the number row.
        QTest::newRow("C place") << QByteArray("AB03") << C;
        QTest::newRow("1 place") << QByteArray("AE01") << Digit1;
        QTest::newRow("BackSpace") << QByteArray("BKSP") << Delete;
        QTest::newRow("Delete") << QByteArray("DELE") << ForwardDelete;
        QTest::newRow("End") << QByteArray("END") << End;
        QTest::newRow("Page Down") << QByteArray("PGDN") << PageDown;
        // LSGT is the extra key beside left Shift on ISO keyboards.
        QTest::newRow("ISO extra key") << QByteArray("LSGT") << IsoSection;
        // An unknown place name gives NoKey.
        QTest::newRow("unknown") << QByteArray("I123") << NoKey;
    }

    void keyNamesGiveCodes()
    {
        QFETCH(QByteArray, name);
        QFETCH(KeyCode, code);
        QCOMPARE(X11KeyTable::keyCodeForKeyName(name.constData()), code);
    }

    void codesGiveUsKeysymsAndPlaces_data()
    {
        QTest::addColumn<KeyCode>("code");
        QTest::addColumn<xkb_keysym_t>("keysym");
        QTest::addColumn<QByteArray>("name");
        // The reverse direction gives the unshifted, lower-case keysym and the place name.
        QTest::newRow("V") << V << xkb_keysym_t(XKB_KEY_v) << QByteArray("AB04");
        QTest::newRow("Delete") << Delete << xkb_keysym_t(XKB_KEY_BackSpace) << QByteArray("BKSP");
        QTest::newRow("forward delete")
            << ForwardDelete << xkb_keysym_t(XKB_KEY_Delete) << QByteArray("DELE");
        QTest::newRow("Home") << Home << xkb_keysym_t(XKB_KEY_Home) << QByteArray("HOME");
        QTest::newRow("keypad 7") << Keypad7 << xkb_keysym_t(XKB_KEY_KP_7) << QByteArray("KP7");
        // IsoSection has a place name but no keysym in the table.
        QTest::newRow("ISO extra key") << IsoSection << xkb_keysym_t(XKB_KEY_NoSymbol) << QByteArray("LSGT");
        // Code 52 is in range but unused, so it has neither a keysym nor a name.
        QTest::newRow("unused code") << KeyCode(52) << xkb_keysym_t(XKB_KEY_NoSymbol) << QByteArray();
        QTest::newRow("no key") << NoKey << xkb_keysym_t(XKB_KEY_NoSymbol) << QByteArray();
    }

    void codesGiveUsKeysymsAndPlaces()
    {
        QFETCH(KeyCode, code);
        QFETCH(xkb_keysym_t, keysym);
        QFETCH(QByteArray, name);
        QCOMPARE(X11KeyTable::keysymForKeyCode(code), keysym);
        // A null name pointer becomes an empty QByteArray, which matches the rows that have no
        // name.
        QCOMPARE(QByteArray(X11KeyTable::keyNameForKeyCode(code)), name);
    }

    // Each keysym and each place belongs to one code, so typing a code and
    // reading it back agree.
    void everyCodeReadsBackFromItsKeysymAndPlace()
    {
        // Codes run from 0 to 127; in each direction, codes with no keysym or no name are skipped.
        for (KeyCode code = 0; code < 128; ++code) {
            const xkb_keysym_t keysym = X11KeyTable::keysymForKeyCode(code);
            if (keysym != XKB_KEY_NoSymbol)
                QCOMPARE(X11KeyTable::keyCodeForKeysym(keysym), code);
            if (const char *name = X11KeyTable::keyNameForKeyCode(code))
                QCOMPARE(X11KeyTable::keyCodeForKeyName(name), code);
        }
    }

    void stateGivesFlags_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<Flags>("flags");
        // Ctrl (0x4) gives Command, Alt in Mod1 (0x8) gives Option, and Super in Mod4 (0x40) gives
        // Control.
        QTest::newRow("none") << 0 << Flags(0);
        QTest::newRow("Shift") << 0x1 << Shift;
        QTest::newRow("Ctrl is Command") << 0x4 << Command;
        QTest::newRow("Alt is Option") << 0x8 << Option;
        QTest::newRow("Super is Control") << 0x40 << Control;
        // Lock, Num Lock in Mod2, AltGr in Mod5, the button bits and the group bits all give no
        // flag.
        QTest::newRow("Caps Lock gives none") << 0x2 << Flags(0);
        QTest::newRow("Num Lock gives none") << 0x10 << Flags(0);
        QTest::newRow("AltGr gives none") << 0x80 << Flags(0);
        QTest::newRow("buttons and group give none") << (0x100 | 0x2000) << Flags(0);
        // Num Lock mixed in with the four modifiers still gives exactly those four flags.
        QTest::newRow("all four") << (0x1 | 0x4 | 0x8 | 0x40 | 0x10) << (Shift | Command | Option | Control);
    }

    void stateGivesFlags()
    {
        QFETCH(int, state);
        QFETCH(Flags, flags);
        QCOMPARE(X11KeyTable::flagsForState(std::uint16_t(state)), flags);
    }

    void flagsGiveModifierKeys()
    {
        using Keysyms = std::vector<xkb_keysym_t>;
        // No flags give no keys. Several flags give their left-hand keysyms in a fixed order,
        // Shift before Control, whatever order the flags were combined in.
        QCOMPARE(X11KeyTable::modifierKeysyms(0), Keysyms());
        QCOMPARE(X11KeyTable::modifierKeysyms(Command), Keysyms({ XKB_KEY_Control_L }));
        QCOMPARE(
            X11KeyTable::modifierKeysyms(Command | Shift), Keysyms({ XKB_KEY_Shift_L, XKB_KEY_Control_L }));
        QCOMPARE(X11KeyTable::modifierKeysyms(Option), Keysyms({ XKB_KEY_Alt_L }));
        // Control presses Super_L, the inverse of the state mapping above.
        QCOMPARE(X11KeyTable::modifierKeysyms(Control), Keysyms({ XKB_KEY_Super_L }));
    }
};

TALLOWFEN_TEST_MAIN(X11KeyTableTest)
#include "tst_x11keytable.moc"
