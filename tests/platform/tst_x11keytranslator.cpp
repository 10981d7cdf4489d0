/*
 * Checks how X11KeyTranslator turns an X keycode and X event state into a key code, modifier flags
 * and text, using keymaps that libxkbcommon compiles from evdev rule names. Keymaps are compiled
 * once per layout string and cached in a map held by the test object, all from one xkb context,
 * and a small compose table built from an in-memory text buffer serves the dead-key tests. The
 * data-driven test pairs layouts, keycodes and state bits with an Expected value. The dead-key
 * tests drive one translator through several presses, because a pending compose sequence lives in
 * the translator between calls.
 */
#include "TestMain.h"
#include "platform/x11/X11KeyTranslator.h"

#include <memory>

using namespace MacKeys;

// X event state bits.
constexpr int ShiftBit = 0x1;
constexpr int LockBit = 0x2;
constexpr int ControlBit = 0x4;
constexpr int AltBit = 0x8;
constexpr int NumLockBit = 0x10;
constexpr int SuperBit = 0x40;
constexpr int AltGrBit = 0x80;
// The group index sits in bits 13 and 14 of an X event state, so 1 << 13 selects group 1, the
// second layout of "us,ru".
constexpr int SecondGroup = 1 << 13;

// X keycodes of the evdev keymap every X server uses.
constexpr int BackSpaceKey = 22;
constexpr int EscapeKey = 9;
constexpr int TabKey = 23;
constexpr int ReturnKey = 36;
constexpr int SpaceKey = 65;
constexpr int HomeKey = 110;
constexpr int UpKey = 111;
constexpr int PageUpKey = 112;
constexpr int LeftKey = 113;
constexpr int RightKey = 114;
constexpr int EndKey = 115;
constexpr int DownKey = 116;
constexpr int PageDownKey = 117;
constexpr int InsertKey = 118;
constexpr int DeleteKey = 119;
constexpr int F5Key = 71;
constexpr int Keypad7Key = 79;
constexpr int KeypadDecimalKey = 91;
constexpr int KeypadEnterKey = 104;
constexpr int Key1 = 10; // AE01
constexpr int KeyQ = 24; // AD01
constexpr int KeyW = 25; // AD02
constexpr int KeyE = 26; // AD03
constexpr int KeyY = 29; // AD06
constexpr int KeyK = 45; // AC08
constexpr int KeyApostrophe = 48; // AC11
constexpr int KeyZ = 52; // AB01
constexpr int KeyC = 54; // AB03
constexpr int KeyV = 55; // AB04
constexpr int ShiftLKey = 50;
constexpr int ControlLKey = 37;
constexpr int AltLKey = 64;
constexpr int SuperLKey = 133;
constexpr int RightAltKey = 108;
constexpr int CapsLockKey = 66;

// One row's wanted result, registered as a metatype so a QTest data column can carry it.
struct Expected
{
    KeyCode keyCode;
    Flags flags;
    QString text;
};
Q_DECLARE_METATYPE(Expected)

class X11KeyTranslatorTest : public QObject
{
    Q_OBJECT

private:
    // Deleter for unique_ptr that calls the given unref function; Unref is a non-type template
    // parameter, so the deleter stores nothing and each pointer type names its own release
    // function.
    template<auto Unref> struct Unreffer
    {
        void operator()(auto *object) const { Unref(object); }
    };

    // Every keymap is compiled from this one context; it is declared before m_keymaps, so it is
    // destroyed after them.
    std::unique_ptr<xkb_context, Unreffer<xkb_context_unref>> m_context { xkb_context_new(
        XKB_CONTEXT_NO_FLAGS) };
    // Keyed by the exact layout string; a failed compile leaves a null entry that the next call
    // tries again.
    std::map<QString, std::unique_ptr<xkb_keymap, Unreffer<xkb_keymap_unref>>> m_keymaps;

    // A keymap compiled from XKB names, such as "de" or "us(intl)" or "us,ru".
    xkb_keymap *keymap(const QString &layout)
    {
        // operator[] inserts an empty pointer for a new layout, so the null check below decides
        // whether to compile.
        auto &keymap = m_keymaps[layout];
        if (!keymap) {
            // "us(intl)" loses its ')' and splits at '(' into "us" and "intl"; "us,ru" gives one
            // part, so value(1) is empty and no variant is asked for.
            const QStringList parts = QString(layout).remove(')').split('(');
            const QByteArray layouts = parts.value(0).toLatin1();
            const QByteArray variants = parts.value(1).toLatin1();
            // The empty last field asks for no options; names holds only pointers into layouts and
            // variants, which must outlive the compile call.
            const xkb_rule_names names { "evdev", "pc105", layouts.constData(), variants.constData(), "" };
            keymap.reset(xkb_keymap_new_from_names(m_context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        }
        // Null when xkbcommon cannot compile the names, which the tests check with QVERIFY.
        return keymap.get();
    }

    xkb_compose_table *composeTable()
    {
        // Two rules: dead acute then e gives é, and dead acute then space gives an apostrophe.
        static const QByteArray rules = "<dead_acute> <e> : \"é\" eacute\n"
                                        "<dead_acute> <space> : \"'\" apostrophe\n";
        // Static, so one table is built on the first call and served to every later test.
        static std::unique_ptr<xkb_compose_table, Unreffer<xkb_compose_table_unref>> table(
            xkb_compose_table_new_from_buffer(m_context.get(), rules.constData(), rules.size(), "C",
                XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS));
        return table.get();
    }

private slots:
    void initTestCase()
    {
        // Stops the run at once when no keymap can be compiled, instead of letting every row fail
        // on its own.
        QVERIFY2(keymap("us"), "xkbcommon cannot compile a US keymap; is xkb-data installed?");
    }

    void pressesTranslate_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("keycode");
        QTest::addColumn<int>("state");
        QTest::addColumn<Expected>("expected");
        // Lets each row read as name, layout, keycode, state and expected result.
        auto row = [](const char *name, const QString &layout, int keycode, int state, Expected expected) {
            QTest::newRow(name) << layout << keycode << state << expected;
        };
        // Linux names BackSpace and Delete otherwise.
        row("BackSpace is Delete", "us", BackSpaceKey, 0, { Delete, 0, QString(DeleteText) });
        row("Delete is forward delete", "us", DeleteKey, 0, { ForwardDelete, 0, QString(ForwardDeleteText) });
        // X keycodes 115 to 119 are not the codes of those numbers.
        row("X keycode 115 is End", "us", EndKey, 0, { End, 0, QString(EndText) });
        row("X keycode 116 is Down", "us", DownKey, 0, { DownArrow, 0, QString(DownArrowText) });
        row("X keycode 117 is Page Down", "us", PageDownKey, 0, { PageDown, 0, QString(PageDownText) });
        row("X keycode 118 is Insert", "us", InsertKey, 0, { Help, 0, QString(HelpText) });
        row("Home", "us", HomeKey, 0, { Home, 0, QString(HomeText) });
        row("Page Up", "us", PageUpKey, 0, { PageUp, 0, QString(PageUpText) });
        row("Left", "us", LeftKey, 0, { LeftArrow, 0, QString(LeftArrowText) });
        row("Right", "us", RightKey, 0, { RightArrow, 0, QString(RightArrowText) });
        row("Up", "us", UpKey, 0, { UpArrow, 0, QString(UpArrowText) });
        row("Shift+Left", "us", LeftKey, ShiftBit, { LeftArrow, Shift, QString(LeftArrowText) });
        row("Return", "us", ReturnKey, 0, { Return, 0, "\r" });
        row("Tab", "us", TabKey, 0, { MacKeys::Tab, 0, "\t" });
        // Shift+Tab keeps the Tab code and the Shift flag but carries the back-tab text instead of
        // a tab.
        row("Shift+Tab", "us", TabKey, ShiftBit, { MacKeys::Tab, Shift, QString(BackTabText) });
        row("Escape", "us", EscapeKey, 0, { Escape, 0, "\x1b" });
        row("Space", "us", SpaceKey, 0, { Space, 0, " " });
        // Function-key texts run on from F1Text, so F5 is F1Text plus 4.
        row("F5", "us", F5Key, 0, { F5, 0, QString(QChar(F1Text.unicode() + 4)) });
        // Modifiers.
        row("letter", "us", KeyC, 0, { C, 0, "c" });
        row("Shift gives a capital", "us", KeyC, ShiftBit, { C, Shift, "C" });
        // Caps Lock changes the text but, unlike Shift, sets no flag.
        row("Caps Lock gives a capital", "us", KeyC, LockBit, { C, 0, "C" });
        // Lock and Shift cancel out for a letter's text, yet the Shift flag stays.
        row("Caps Lock with Shift", "us", KeyC, LockBit | ShiftBit, { C, Shift, "c" });
        row("Ctrl is Command, no control character", "us", KeyC, ControlBit, { C, Command, "c" });
        row("Ctrl+Shift", "us", KeyC, ControlBit | ShiftBit, { C, Command | Shift, "C" });
        row("Alt is Option", "us", KeyV, AltBit, { V, Option, "v" });
        row("Super is Control", "us", KeyW, SuperBit, { W, Control, "w" });
        row("Option-Command-K", "us", KeyK, ControlBit | AltBit, { K, Command | Option, "k" });
        // The key code stays that of the 1 key while the text follows the shifted level.
        row("Shift+1 keeps the code of 1", "us", Key1, ShiftBit, { Digit1, Shift, "!" });
        row("Num Lock gives no flag", "us", KeyC, NumLockBit, { C, 0, "c" });
        // The keypad follows Num Lock.
        row("keypad 7 without Num Lock is Home", "us", Keypad7Key, 0, { Home, 0, QString(HomeText) });
        row("keypad 7 with Num Lock", "us", Keypad7Key, NumLockBit, { Keypad7, 0, "7" });
        row("keypad point without Num Lock is forward delete", "us", KeypadDecimalKey, 0,
            { ForwardDelete, 0, QString(ForwardDeleteText) });
        row("keypad Enter", "us", KeypadEnterKey, 0, { KeypadEnter, 0, QString(KeypadEnterText) });
        // Other layouts: letters by keysym, other keys by place.
        row("German Z by keysym", "de", KeyY, 0, { Z, 0, "z" });
        row("German Y by keysym", "de", KeyZ, 0, { Y, 0, "y" });
        // AltGr picks the third level of the German Q key but adds no flag.
        row("AltGr chooses the character, no flag", "de", KeyQ, AltGrBit, { Q, 0, "@" });
        row("French & key by place", "fr", Key1, 0, { Digit1, 0, "&" });
        // A non-Latin letter falls back to its key's place, so the Cyrillic letter on AB03 keeps
        // the code C.
        row("Russian letter by place", "ru", KeyC, 0, { C, 0, "с" });
        row("Russian Ctrl+C is Command-C", "ru", KeyC, ControlBit, { C, Command, "с" });
        // The same key gives the Latin or the Cyrillic letter depending only on the group bits in
        // the state.
        row("second group from the state", "us,ru", KeyC, SecondGroup, { C, 0, "с" });
        row("first group", "us,ru", KeyC, 0, { C, 0, "c" });
    }

    void pressesTranslate()
    {
        QFETCH(QString, layout);
        QFETCH(int, keycode);
        QFETCH(int, state);
        QFETCH(Expected, expected);
        QVERIFY(keymap(layout));
        // A fresh translator for each row, with no compose table, so no dead-key state carries
        // over.
        X11KeyTranslator translator(keymap(layout), nullptr);
        // The state is cast to 16 bits, the width of the state field of an X key event.
        const TranslatedKey key = translator.translatePress(keycode, std::uint16_t(state));
        QVERIFY(!key.isModifier);
        QCOMPARE(key.keyCode, expected.keyCode);
        QCOMPARE(key.flags, expected.flags);
        QCOMPARE(key.text, expected.text);
    }

    void modifierKeysAreMarked_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("keycode");
        QTest::newRow("Shift") << "us" << ShiftLKey;
        QTest::newRow("Ctrl") << "us" << ControlLKey;
        QTest::newRow("Alt") << "us" << AltLKey;
        QTest::newRow("Super") << "us" << SuperLKey;
        QTest::newRow("AltGr") << "de" << RightAltKey;
        QTest::newRow("Caps Lock") << "us" << CapsLockKey;
    }

    void modifierKeysAreMarked()
    {
        QFETCH(QString, layout);
        QFETCH(int, keycode);
        X11KeyTranslator translator(keymap(layout), nullptr);
        // With an empty state each of these keys is reported as a modifier.
        QVERIFY(translator.translatePress(keycode, 0).isModifier);
    }

    void deadKeyComposesWithTheNextKey()
    {
        X11KeyTranslator translator(keymap("us(intl)"), composeTable());
        const TranslatedKey dead = translator.translatePress(KeyApostrophe, 0);
        // A dead key keeps its place's key code but gives no text; the sequence stays pending in
        // the translator.
        QCOMPARE(dead.keyCode, Quote);
        QCOMPARE(dead.text, QString());
        // Shift in between neither breaks nor joins the sequence.
        QVERIFY(translator.translatePress(ShiftLKey, 0).isModifier);
        const TranslatedKey composed = translator.translatePress(KeyE, 0);
        QCOMPARE(composed.keyCode, E);
        QCOMPARE(composed.text, QString("é"));
        // The sequence ended with é, so a second e is plain again.
        QCOMPARE(translator.translatePress(KeyE, 0).text, QString("e"));
    }

    void keyOutsideASequenceCancelsIt()
    {
        X11KeyTranslator translator(keymap("us(intl)"), composeTable());
        // The table has no rule for dead acute then q, so q cancels the sequence, and the
        // following q starts afresh.
        QCOMPARE(translator.translatePress(KeyApostrophe, 0).text, QString());
        QCOMPARE(translator.translatePress(KeyQ, 0).text, QString()); // dropped, as applications do
        QCOMPARE(translator.translatePress(KeyQ, 0).text, QString("q"));
    }

    void commandKeyDoesNotEnterASequence()
    {
        X11KeyTranslator translator(keymap("us(intl)"), composeTable());
        QCOMPARE(translator.translatePress(KeyApostrophe, 0).text, QString());
        // With Ctrl the press is a command: it gets its plain text and leaves the pending dead key
        // alone, so the e after it still composes.
        const TranslatedKey copy = translator.translatePress(KeyC, ControlBit);
        QCOMPARE(copy.keyCode, C);
        QCOMPARE(copy.text, QString("c"));
        QCOMPARE(translator.translatePress(KeyE, 0).text, QString("é"));
    }
};

TALLOWFEN_TEST_MAIN(X11KeyTranslatorTest)
#include "tst_x11keytranslator.moc"
