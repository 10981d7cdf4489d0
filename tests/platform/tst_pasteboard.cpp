/*
 * Checks the platform clipboard through Platform::get. Each write or clear raises the change count
 * by one. Reads are answered later, through a callback bound to a context object. A read reports
 * every type on offer but carries data only for the types asked for.
 */
#include "TestMain.h"
#include "platform/Pasteboard.h"

// The default clipboard, run in-process on the offscreen platform: what it
// does with our own contents, and how it delivers reads.
class PasteboardTest : public QObject
{
    Q_OBJECT

private slots:
    // Resets the platform after each test so that the next test starts from the default clipboard.
    void cleanup() { Platform::resetForTesting(); }

    void writeRaisesTheChangeCountOnceAndOwnsTheContents()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        const qint64 before = pasteboard.changeCount();
        pasteboard.write(PasteboardContents::plainText("one"));
        QCOMPARE(pasteboard.changeCount(), before + 1);
        QVERIFY(pasteboard.ownsContents());
        pasteboard.clear();
        // Clearing also counts as a change, and the contents are still counted as ours.
        QCOMPARE(pasteboard.changeCount(), before + 2);
        QVERIFY(pasteboard.ownsContents());
    }

    void readGivesTypesInOrderAndOnlyTheAskedData()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        pasteboard.write(PasteboardContents::styledText("<i>hi</i>", "hi"));

        std::optional<Pasteboard::Read> read;
        pasteboard.read({ "text/html", "image/png" }, this, [&](const Pasteboard::Read &r) { read = r; });
        QVERIFY(!read); // never answered inside the call
        QTRY_VERIFY(read);
        QVERIFY(read->ok());
        QCOMPARE(read->types, QStringList({ "text/plain;charset=utf-8", "text/plain", "text/html" }));
        // Of the two types asked for, only text/html is on offer, so image/png is simply absent
        // and causes no error.
        QCOMPARE(read->contents.types(), QStringList({ "text/html" }));
        QCOMPARE(read->contents.data("text/html"), QByteArray("<i>hi</i>"));
    }

    void readAllGivesASnapshotThatWritesBackEqual()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        PasteboardContents saved;
        saved.insert("text/html", "<p>kept</p>");
        saved.insert("application/x-private", QByteArray("\0\1\2", 3));
        pasteboard.write(saved);

        std::optional<Pasteboard::Read> snapshot;
        // A null context is allowed, and the snapshot still arrives.
        pasteboard.readAll(nullptr, [&](const Pasteboard::Read &r) { snapshot = r; });
        QTRY_VERIFY(snapshot);
        // A private type and binary data containing a zero byte come back equal to what was
        // written.
        QCOMPARE(snapshot->contents, saved);
    }

    void clearedClipboardOffersNothing()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        pasteboard.write(PasteboardContents::plainText("gone"));
        pasteboard.clear();
        std::optional<Pasteboard::Read> read;
        pasteboard.readAll(this, [&](const Pasteboard::Read &r) { read = r; });
        QTRY_VERIFY(read);
        QVERIFY(read->ok());
        QVERIFY(read->types.isEmpty());
        // After clear() the read succeeds but offers no types and no data.
        QVERIFY(read->contents.isEmpty());
    }

    void readForADestroyedContextIsDropped()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        pasteboard.write(PasteboardContents::plainText("x"));
        bool called = false;
        auto *context = new QObject;
        pasteboard.readAll(context, [&](const Pasteboard::Read &) { called = true; });
        delete context;
        bool later = false;
        // This second read is answered after the first one would have been. Once it lands, the
        // first callback has had its chance and was dropped along with its context.
        pasteboard.readAll(this, [&](const Pasteboard::Read &) { later = true; });
        QTRY_VERIFY(later);
        QVERIFY(!called);
    }
};

TALLOWFEN_TEST_MAIN(PasteboardTest)
#include "tst_pasteboard.moc"
