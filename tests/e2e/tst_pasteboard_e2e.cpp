#include "DesktopTools.h"
#include "E2EMain.h"
#include "MultiTargetOwner.h"
#include "TargetWindow.h"
#include "platform/Pasteboard.h"

#include <QSignalSpy>
#include <xcb/xcb.h>

namespace {

// Reads the clipboard through the service and waits for the answer.
std::optional<Pasteboard::Read> readAndWait(const std::optional<QStringList> &types)
{
    std::optional<Pasteboard::Read> read;
    auto store = [&](const Pasteboard::Read &r) { read = r; };
    if (types)
        Platform::get<Pasteboard>().read(*types, nullptr, store);
    else
        Platform::get<Pasteboard>().readAll(nullptr, store);
    DesktopTools::waitFor([&] { return read.has_value(); });
    return read;
}

// Another X client that takes the clipboard and then never answers a request
// for it, like a program that hangs.
class HangingOwner
{
public:
    HangingOwner()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "CLIPBOARD";
        auto *atom
            = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, false, 9, name), nullptr);
        xcb_set_selection_owner(m_connection, window, atom->atom, XCB_CURRENT_TIME);
        free(atom);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~HangingOwner() { xcb_disconnect(m_connection); }

private:
    xcb_connection_t *m_connection;
};

const QString Utf8 = PasteboardContents::PlainTextUtf8Type;

} // namespace

class PasteboardE2ETest : public QObject
{
    Q_OBJECT

private slots:
    void writtenTextIsPastedIntoTheTarget()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        QSignalSpy fetched(&pasteboard, &Pasteboard::contentsFetched);

        pasteboard.write(PasteboardContents::plainText(QStringLiteral("Grüße, sorrel ✓")));
        QVERIFY(readAndWait(std::nullopt)->ok());
        QCOMPARE(fetched.size(), 0); // our own read is no fetch

        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+v" }).ok());
        QVERIFY2(target.waitForLineText(QStringLiteral("Grüße, sorrel ✓")), qPrintable(target.lineText()));
        QVERIFY(fetched.size() >= 1);
        QVERIFY(pasteboard.ownsContents());
    }

    void earlierContentsGoBackAfterTheTargetFetchedOurs()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        QVERIFY(DesktopTools::writeClipboard("earlier words").ok());
        QTRY_VERIFY(!pasteboard.ownsContents());

        const auto saved = readAndWait(std::nullopt);
        QVERIFY2(saved && saved->ok(), saved ? qPrintable(saved->error) : "no answer");
        QCOMPARE(saved->contents.data(Utf8), QByteArray("earlier words"));

        QSignalSpy fetched(&pasteboard, &Pasteboard::contentsFetched);
        pasteboard.write(PasteboardContents::plainText("expansion "));
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+v" }).ok());
        QTRY_VERIFY(fetched.size() > 0);
        pasteboard.write(saved->contents);

        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+v" }).ok());
        QVERIFY2(target.waitForLineText("expansion earlier words"), qPrintable(target.lineText()));
        const auto outside = DesktopTools::readClipboard();
        QVERIFY(outside.ok());
        QCOMPARE(outside.output, QByteArray("earlier words"));
    }

    void anotherProgramsChangeRaisesTheCountAndIsRead_data()
    {
        QTest::addColumn<QString>("xclipTarget");
        QTest::addColumn<QString>("type");
        QTest::newRow("plain text") << "UTF8_STRING" << Utf8;
        QTest::newRow("html") << "text/html"
                              << "text/html";
    }

    void anotherProgramsChangeRaisesTheCountAndIsRead()
    {
        QFETCH(QString, xclipTarget);
        QFETCH(QString, type);
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        QVERIFY(pasteboard.announcesChanges());
        QSignalSpy announced(&pasteboard, &Pasteboard::changed);
        pasteboard.write(PasteboardContents::plainText("ours"));
        const qint64 before = pasteboard.changeCount();
        QCOMPARE(announced.size(), 0); // our own write is no news

        QVERIFY(DesktopTools::writeClipboard("<b>copied</b> elsewhere", xclipTarget).ok());
        QTRY_COMPARE(pasteboard.changeCount(), before + 1);
        QCOMPARE(announced.size(), 1);
        QVERIFY(!pasteboard.ownsContents());

        const auto read = readAndWait(QStringList { type });
        QVERIFY(read && read->ok());
        QVERIFY2(read->types.contains(type), qPrintable(read->types.join(' ')));
        QCOMPARE(read->contents.types(), QStringList { type });
        QCOMPARE(read->contents.data(type), QByteArray("<b>copied</b> elsewhere"));
        QCOMPARE(pasteboard.changeCount(), before + 1);
    }

    void largeContentsArriveInPieces()
    {
        // Beyond what one X request carries, so xclip sends it incrementally.
        QByteArray large;
        for (int i = 0; large.size() < 6 * 1024 * 1024; ++i)
            large += QByteArray::number(i) + ' ';
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        const qint64 before = pasteboard.changeCount();
        QVERIFY(DesktopTools::writeClipboard(large).ok());
        // xclip may take the clipboard only after it returned, and the owner before it is another
        // program too: only the count tells that the new copy is there.
        QTRY_VERIFY(pasteboard.changeCount() > before);
        QVERIFY(!pasteboard.ownsContents());

        const auto read = readAndWait(QStringList { Utf8 });
        QVERIFY(read && read->ok());
        QCOMPARE(read->contents.data(Utf8).size(), large.size());
        QVERIFY(read->contents.data(Utf8) == large);
    }

    // A read after a warm-up gives what a read without one gives, and a copy made after the warm-up
    // is read from its owner, never answered from the earlier contents.
    void warmedUpContentsAreReadUntilTheNextCopy()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        QVERIFY(DesktopTools::writeClipboard("copied first").ok());
        // A read that the news of the copy overtakes ends with an error; the next one has it.
        std::optional<Pasteboard::Read> unwarmed;
        QTRY_VERIFY((unwarmed = readAndWait(std::nullopt)) && unwarmed->ok());
        pasteboard.warmUp();
        const auto warm = readAndWait(std::nullopt);
        QVERIFY(warm && warm->ok());
        QCOMPARE(warm->types, unwarmed->types);
        QCOMPARE(warm->contents, unwarmed->contents);
        const auto partial = readAndWait(QStringList { Utf8 });
        QVERIFY(partial && partial->ok());
        QCOMPARE(partial->types, unwarmed->types);
        QCOMPARE(partial->contents.types(), QStringList { Utf8 });

        const qint64 before = pasteboard.changeCount();
        QVERIFY(DesktopTools::writeClipboard("copied next").ok());
        QTRY_VERIFY(pasteboard.changeCount() > before);
        const auto next = readAndWait(std::nullopt);
        QVERIFY(next && next->ok());
        QCOMPARE(next->contents.data(Utf8), QByteArray("copied next"));
    }

    // Another copy made half-way through a read: the data of two owners is never mixed, and a read
    // whose requests all reached one owner keeps that owner's data, though the next copy came first.
    void aReadHoldsTheDataOfOneOwner_data()
    {
        QTest::addColumn<QByteArray>("handedOverOn");
        QTest::addColumn<QString>("error");
        QTest::newRow("after the list of targets")
            << QByteArray("TARGETS") << Pasteboard::ChangedWhileReadingError;
        QTest::newRow("after the text") << QByteArray("UTF8_STRING") << QString();
    }

    void aReadHoldsTheDataOfOneOwner()
    {
        QFETCH(QByteArray, handedOverOn);
        QFETCH(QString, error);
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        const qint64 before = pasteboard.changeCount();
        MultiTargetOwner owner(MultiTargetOwner::Offers { { "UTF8_STRING", "first copy" } });
        QTRY_VERIFY(pasteboard.changeCount() > before);
        owner.handOverOn(handedOverOn, { { "UTF8_STRING", "second copy" } });

        const auto read = readAndWait(QStringList { Utf8 });
        QVERIFY(read);
        QCOMPARE(read->error, error);
        if (read->ok())
            QCOMPARE(read->contents.data(Utf8), QByteArray("first copy"));
    }

    void hangingOwnerGivesAnErrorWhileTheEventLoopRuns()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        qint64 countWithOwner = 0;
        {
            HangingOwner owner;
            QTRY_VERIFY(!pasteboard.ownsContents());
            const auto read = readAndWait(std::nullopt);
            QVERIFY(read);
            QCOMPARE(read->error, Pasteboard::OwnerDidNotAnswerError);
            QVERIFY2(ticks >= 5, "the event loop stalled while the owner did not answer");
            countWithOwner = pasteboard.changeCount();
        }
        // With the owner gone the clipboard is empty, and reads work again.
        QTRY_VERIFY(pasteboard.changeCount() > countWithOwner);
        const auto read = readAndWait(std::nullopt);
        QVERIFY(read && read->ok());
        QVERIFY(read->types.isEmpty());
    }

    // Written at once after another program took the clipboard, before Qt
    // has heard of that: the read under way ends, and the write still wins.
    void writeRightAfterAnotherOwnerEndsReadsAndTakesTheClipboard()
    {
        Pasteboard &pasteboard = Platform::get<Pasteboard>();
        QSignalSpy fetched(&pasteboard, &Pasteboard::contentsFetched);
        HangingOwner owner;
        QTRY_VERIFY(!pasteboard.ownsContents());

        std::optional<Pasteboard::Read> overtaken;
        pasteboard.readAll(nullptr, [&](const Pasteboard::Read &r) { overtaken = r; });
        pasteboard.write(PasteboardContents::plainText("ours now"));
        QVERIFY(pasteboard.ownsContents());
        QTRY_VERIFY(overtaken);
        QCOMPARE(overtaken->error, Pasteboard::ChangedWhileReadingError);

        const auto read = readAndWait(std::nullopt);
        QVERIFY(read && read->ok());
        QCOMPARE(read->contents.data(Utf8), QByteArray("ours now"));
        QTest::qWait(50);
        QCOMPARE(fetched.size(), 0); // our own reads fetch nothing

        const auto outside = DesktopTools::readClipboard();
        QVERIFY(outside.ok());
        QCOMPARE(outside.output, QByteArray("ours now"));
    }
};

TALLOWFEN_E2E_MAIN(PasteboardE2ETest)
#include "tst_pasteboard_e2e.moc"
