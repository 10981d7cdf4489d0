/*
 * Checks MKBuffer, a text held as a prefix and a suffix, by seeding both halves, replaying a
 * string of one-letter edits through apply, and comparing both halves afterwards. The edit rows
 * cover empty halves, moves between the halves, and surrogate pairs, which are always moved or
 * deleted as one code point. Two further tests check the buffer's log text and that MKModel starts
 * with tag 0 and an empty buffer, and keeps what is set through it.
 */
#include "TestMain.h"
#include "engine/MKModel.h"

// Edits are written as a string of operations:
// B deleteLastPrefixChar, F deleteFirstSuffixChar, L prefToSuf, R sufToPref, C cleanBuffer.
class MKBufferTest : public QObject
{
    Q_OBJECT

    static void apply(MKBuffer &buffer, const QString &edits)
    {
        // Steps through the UTF-16 units of the edit string, making one buffer call per letter in
        // order. QFAIL marks the row failed and returns from apply only.
        for (QChar edit : edits) {
            switch (edit.unicode()) {
            case 'B':
                buffer.deleteLastPrefixChar();
                break;
            case 'F':
                buffer.deleteFirstSuffixChar();
                break;
            case 'L':
                buffer.prefToSuf();
                break;
            case 'R':
                buffer.sufToPref();
                break;
            case 'C':
                buffer.cleanBuffer();
                break;
            default:
                QFAIL("unknown edit");
            }
        }
    }

private slots:
    // Each row gives the starting prefix and suffix, the edit letters, and the halves expected
    // after all edits.
    void edits_data()
    {
        const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two UTF-16 units
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("wantPrefix");
        QTest::addColumn<QString>("wantSuffix");
        QTest::newRow("delete on empty prefix keeps suffix") << ""
                                                             << "xy"
                                                             << "B"
                                                             << ""
                                                             << "xy";
        QTest::newRow("forward delete on empty suffix keeps prefix") << "ab"
                                                                     << ""
                                                                     << "F"
                                                                     << "ab"
                                                                     << "";
        // R with nothing in the suffix does not leave the prefix alone: both halves end up empty,
        // and L on an empty prefix does the same.
        QTest::newRow("right with empty suffix empties all") << "abc"
                                                             << ""
                                                             << "R"
                                                             << ""
                                                             << "";
        QTest::newRow("left with empty prefix empties all") << ""
                                                            << "xyz"
                                                            << "L"
                                                            << ""
                                                            << "";
        // Trace: "abc"|"" becomes "ab"|"c" after the first L and "a"|"bc" after the second; R then
        // moves "b" back, giving "ab"|"c".
        QTest::newRow("two lefts then a right") << "abc"
                                                << ""
                                                << "LLR"
                                                << "ab"
                                                << "c";
        QTest::newRow("delete drops last unit") << "sig"
                                                << ""
                                                << "B"
                                                << "si"
                                                << "";
        QTest::newRow("forward delete drops first unit") << ""
                                                         << "xyz"
                                                         << "F"
                                                         << ""
                                                         << "yz";
        QTest::newRow("clean") << "ab"
                               << "cd"
                               << "C"
                               << ""
                               << "";
        // "a" plus the pair is three UTF-16 units; B removes the last two together and leaves "a",
        // never half a pair.
        QTest::newRow("delete removes a whole surrogate pair") << "a" + grin << ""
                                                               << "B"
                                                               << "a"
                                                               << "";
        QTest::newRow("forward delete removes a whole pair") << "" << grin + "b"
                                                             << "F"
                                                             << ""
                                                             << "b";
        // L moves both units of the pair to the front of the suffix, and R in the next row moves
        // them back as one.
        QTest::newRow("arrows move whole pairs") << "a" + grin << ""
                                                 << "L"
                                                 << "a" << grin;
        QTest::newRow("and back") << "a" << grin + "b"
                                  << "R"
                                  << "a" + grin << "b";
        // 0xDC00 is a low surrogate with no high surrogate before it, so B removes just that
        // single unit.
        QTest::newRow("lone low surrogate goes alone") << QString("a") + QChar(0xDC00) << ""
                                                       << "B"
                                                       << "a"
                                                       << "";
    }

    // Each row builds a fresh buffer, so no state carries over between rows.
    void edits()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        QFETCH(QString, edits);
        MKBuffer buffer;
        buffer.setPrefix(prefix);
        buffer.setSuffix(suffix);
        apply(buffer, edits);
        QTEST(buffer.prefix(), "wantPrefix");
        QTEST(buffer.suffix(), "wantSuffix");
    }

    // toString quotes each half and joins them with " - ", as the log shows the buffer.
    void textFormForLogs()
    {
        MKBuffer buffer;
        buffer.setPrefix("ab");
        buffer.setSuffix("c");
        QCOMPARE(buffer.toString(), QString("'ab' - 'c'"));
    }

    // The prefix set through curTextBuffer() is read back from the same model, so the test expects
    // it to reach the model's own buffer. A new MKModel still reports tag 0, so the tag is not
    // shared between models.
    void modelStartsEmptyAndKeepsWhatIsSet()
    {
        MKModel model;
        QCOMPARE(model.hotkeyObjectTag(), 0);
        QVERIFY(model.curTextBuffer().prefix().isEmpty());
        model.setHotkeyObjectTag(7);
        model.curTextBuffer().setPrefix("x");
        QCOMPARE(model.hotkeyObjectTag(), 7);
        QCOMPARE(model.curTextBuffer().prefix(), QString("x"));
        QCOMPARE(MKModel().hotkeyObjectTag(), 0);
    }
};

TALLOWFEN_TEST_MAIN(MKBufferTest)
#include "tst_mkbuffer.moc"
