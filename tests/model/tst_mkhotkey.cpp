/*
 * Checks how MKHotKey turns a key code and modifier bits into a text description, how two hot keys
 * compare, and that a hot key survives a trip through the three-field dictionary that
 * HotKey::convertToHotKey reads back. Each _data function fills rows that the test of the same
 * name takes one at a time through QFETCH. When reading a dictionary, a missing field becomes zero
 * or empty text, while a field of the wrong type gives no hot key at all.
 */
#include "TestMain.h"
#include "model/HotKey.h"
#include "model/MKHotKey.h"
#include "platform/MacKeys.h"

using namespace MacKeys;

class MKHotKeyTest : public QObject
{
    Q_OBJECT

private slots:
    void description_data()
    {
        QTest::addColumn<MKHotKey>("hotKey");
        QTest::addColumn<QString>("text");
        QTest::newRow("default of the Shortcuts tab")
            << MKHotKey("1", Digit1, Command | Option) << "Ctrl+Alt+1";
        QTest::newRow("letter") << MKHotKey("j", J, Command | Option) << "Ctrl+Alt+J";
        // Control is named Super and Command is named Ctrl, so these modifier names do not follow
        // the constant names.
        QTest::newRow("space with Control and Shift")
            << MKHotKey(" ", Space, Control | Shift) << "Shift+Super+Space";
        QTest::newRow("tab") << MKHotKey("\t", Tab, Option) << "Alt+Tab";
        // The text always lists modifiers as Ctrl, Alt, Shift, Super, whatever order the flags are
        // OR-ed in.
        QTest::newRow("every modifier in a fixed order")
            << MKHotKey("k", K, Shift | Control | Option | Command) << "Ctrl+Alt+Shift+Super+K";
        // Only the four modifiers have names, so the extra bits leave just Ctrl from Command.
        QTest::newRow("other bits of the event are not named")
            << MKHotKey("k", K, Command | 0x100 | 0x10000) << "Ctrl+K";
        // A default-made hot key describes as empty text.
        QTest::newRow("empty hot key") << MKHotKey() << "";
    }

    void description()
    {
        QFETCH(MKHotKey, hotKey);
        QFETCH(QString, text);
        QCOMPARE(hotKey.description(), text);
    }

    void equalityIgnoresTheCharacter()
    {
        // isEqual looks at key code and modifier flags only, so 't' and 'T' on the same code
        // match.
        QVERIFY(MKHotKey("t", T, Command).isEqual(MKHotKey("T", T, Command)));
        QVERIFY(!MKHotKey("t", T, Command).isEqual(MKHotKey("t", T, Command | Shift)));
        QVERIFY(!MKHotKey("t", T, Command).isEqual(MKHotKey("t", R, Command)));
        QVERIFY(MKHotKey().isEmpty());
        // No character does not make a hot key empty when a key code and modifier are set.
        QVERIFY(!MKHotKey("", A, Command).isEmpty());
    }

    void dictionaryRoundTrip_data()
    {
        QTest::addColumn<MKHotKey>("hotKey");
        QTest::newRow("default") << MKHotKey("t", T, Command | Option);
        QTest::newRow("recorded with extra bits") << MKHotKey("ö", Semicolon, Control | 0x100);
        QTest::newRow("empty") << MKHotKey();
    }

    void dictionaryRoundTrip()
    {
        QFETCH(MKHotKey, hotKey);
        const OrderedDict dict = hotKey.hotkeyToDict();
        // The stored form has exactly these three keys, in this order.
        QCOMPARE(dict.keys(), (QStringList { "character", "keyCode", "modifierFlags" }));
        const std::optional<MKHotKey> back = HotKey::convertToHotKey(dict);
        QVERIFY(back);
        QCOMPARE(*back, hotKey);
        // The character is checked on its own so the round trip is shown to keep it, such as "ö"
        // in the second row.
        QCOMPARE(back->character(), hotKey.character());
    }

    void storedFormKeepsTheLow32Bits()
    {
        // Only the low 32 bits are stored: 0x1'0000'0007 becomes 7, and 0x3'0010'0000 becomes
        // 0x10'0000.
        const OrderedDict dict = MKHotKey("x", 0x1'0000'0007, 0x3'0010'0000).hotkeyToDict();
        QCOMPARE(dict.value("keyCode"), QVariant(qint64(7)));
        QCOMPARE(dict.value("modifierFlags"), QVariant(qint64(0x10'0000)));
    }

    void missingFieldsGiveZeroAndEmpty()
    {
        // Only keyCode is present; the other two fields fall back to 0 and an empty string.
        const std::optional<MKHotKey> key
            = HotKey::convertToHotKey(OrderedDict { { "keyCode", qint64(38) } });
        QVERIFY(key);
        QCOMPARE(key->keyCode(), quint64(38));
        QCOMPARE(key->modifierFlags(), quint64(0));
        QCOMPARE(key->character(), QString());
    }

    void fieldOfAnotherTypeGivesNoHotKey_data()
    {
        QTest::addColumn<OrderedDict>("dict");
        // Each row has one field of a type the reader rejects: text for the code, a real for the
        // flags, a number for the character.
        QTest::newRow("text code") << OrderedDict { { "keyCode", "38" } };
        QTest::newRow("real flags") << OrderedDict { { "modifierFlags", 1.5 } };
        QTest::newRow("number character") << OrderedDict { { "character", qint64(1) } };
    }

    void fieldOfAnotherTypeGivesNoHotKey()
    {
        QFETCH(OrderedDict, dict);
        QVERIFY(!HotKey::convertToHotKey(dict));
    }
};

TALLOWFEN_TEST_MAIN(MKHotKeyTest)
#include "tst_mkhotkey.moc"
