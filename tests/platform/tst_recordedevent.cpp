/*
 * Checks RecordedEvent::decode against hand-built 32-byte core X events. decodes runs each
 * decodes_data row through decode and compares the type, detail, root position and state it reads
 * back. rejects expects no result for input that is too short or of an unhandled type. Because
 * wireEvent puts each field at its core-protocol offset, the test also pins down where decode must
 * look.
 */
#include "TestMain.h"
#include "platform/x11/RecordedEvent.h"

// A core key, button or motion event on the wire, in either byte order.
static QByteArray wireEvent(int type, int detail, int rootX, int rootY, int state, bool bigEndian = false)
{
    // Core events are always 32 bytes; fields that are not set stay zero.
    QByteArray event(32, '\0');
    auto put16 = [&](int offset, int value) {
        const char low = char(value & 0xFF);
        const char high = char((value >> 8) & 0xFF);
        // Writes a 16-bit value in either byte order. For example, 1280 is 0x0500, so big-endian
        // puts 0x05 at offset 20 and 0x00 at offset 21.
        event[offset] = bigEndian ? high : low;
        event[offset + 1] = bigEndian ? low : high;
    };
    event[0] = char(type);
    event[1] = char(detail);
    // Negative positions wrap to two's complement, so -20 is stored as 0xFFEC, which decode must
    // read back as signed.
    put16(20, rootX);
    put16(22, rootY);
    put16(24, 7); // event x and y, not read
    put16(26, 9);
    put16(28, state);
    return event;
}

class RecordedEventTest : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QPoint>("root");
        QTest::addColumn<int>("state");
        // 0x2001 is Shift (bit 0) plus group index 1 in bits 13 and 14, so decode must pass the
        // state through without masking it.
        QTest::newRow("key press with Shift in group 2")
            << wireEvent(2, 54, 300, 400, 0x2001) << false << int(RecordedEvent::KeyDown) << 54
            << QPoint(300, 400) << 0x2001;
        QTest::newRow("key release") << wireEvent(3, 22, 0, 0, 0) << false << int(RecordedEvent::KeyUp) << 22
                                     << QPoint(0, 0) << 0;
        QTest::newRow("right button")
            << wireEvent(4, 3, 5, 6, 0) << false << int(RecordedEvent::ButtonDown) << 3 << QPoint(5, 6) << 0;
        QTest::newRow("motion left of the first screen")
            << wireEvent(6, 0, -20, 1050, 0x100) << false << int(RecordedEvent::Motion) << 0
            << QPoint(-20, 1050) << 0x100;
        QTest::newRow("other byte order") << wireEvent(2, 38, 1280, 2, 0x0004, true) << true
                                          << int(RecordedEvent::KeyDown) << 38 << QPoint(1280, 2) << 0x0004;
        // 0x82 is a key press with the sent-event bit set; decode must strip that bit before
        // choosing the type.
        QTest::newRow("sent-event bit") << wireEvent(0x82, 38, 1, 2, 0) << false
                                        << int(RecordedEvent::KeyDown) << 38 << QPoint(1, 2) << 0;
    }

    void decodes()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, swapped);
        // swapped tells decode that the bytes are in the opposite order from the host's.
        const auto event = RecordedEvent::decode(
            reinterpret_cast<const unsigned char *>(data.constData()), std::size_t(data.size()), swapped);
        QVERIFY(event);
        QTEST(int(event->type), "type");
        QTEST(int(event->detail), "detail");
        QTEST(QPoint(event->rootX, event->rootY), "root");
        QTEST(int(event->state), "state");
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        // 31 bytes, one short of a full event.
        QTest::newRow("short") << wireEvent(2, 54, 0, 0, 0).left(31);
        // Type 12 is Expose, which is not a key, button or motion event.
        QTest::newRow("expose event") << wireEvent(12, 0, 0, 0, 0);
        // Type 0 is an error reply, even though its detail byte looks like a button number.
        QTest::newRow("error") << wireEvent(0, 3, 0, 0, 0);
    }

    void rejects()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!RecordedEvent::decode(
            reinterpret_cast<const unsigned char *>(data.constData()), std::size_t(data.size()), false));
    }
};

TALLOWFEN_TEST_MAIN(RecordedEventTest)
#include "tst_recordedevent.moc"
