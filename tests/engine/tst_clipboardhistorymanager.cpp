#include "AppFakes.h"
#include "ClipHistory.h"
#include "FakeEngine.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "engine/ClipboardHistoryManager.h"
#include "engine/CustomEvent.h"
#include "foundation/PictureUrls.h"
#include "model/ClipDigestIndex.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <cstdio>
#include <sys/stat.h>

namespace {

const QString Html = PasteboardContents::HtmlType;
const QString Utf8 = PasteboardContents::PlainTextUtf8Type;

QByteArray png()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

PasteboardContents contents(const QList<std::pair<QString, QByteArray>> &entries)
{
    PasteboardContents made;
    for (const auto &[type, data] : entries)
        made.insert(type, data);
    return made;
}

} // namespace

class ClipboardHistoryManagerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    FakePasteboard *m_pasteboard = nullptr;
    std::optional<FakeEngine> m_shell;

    ClipboardHistoryManager &poller() { return m_shell->engine.clipPoller(); }

    // Another program copies; the poller polls and its read is answered.
    void copyAndPoll(const PasteboardContents &copied)
    {
        m_pasteboard->setForeignContents(copied);
        poll();
    }

    void poll()
    {
        poller().askClipboard();
        QTest::qWait(0); // the answer of the read comes through the event loop
        QCoreApplication::processEvents();
    }

    // Makes the file a pipe, so that whoever reads it waits until the returned thread runs: that gives
    // the file's bytes through the pipe and puts the file back before the reader sees their end, so
    // later reads find it as it was.
    static std::unique_ptr<QThread> holdBack(const QString &path)
    {
        const QString kept = path + ".kept";
        if (!QFile::rename(path, kept) || ::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("could not make a pipe of %s", qPrintable(path));
        return std::unique_ptr<QThread>(QThread::create([path, kept] {
            QFile file(kept);
            QFile pipe(path);
            if (file.open(QIODevice::ReadOnly) && pipe.open(QIODevice::WriteOnly)) {
                pipe.write(file.readAll());
                pipe.flush();
                ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData());
            }
        }));
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.*.debug=false"); }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_fakes->workspace->setActiveApplication({ "Kate", "kate", 1, false });
        m_pasteboard = m_fakes->pasteboard;
        m_shell.emplace();
        m_pasteboard->setForeignContents(PasteboardContents::plainText("there at start"));
        poller().startTracking();
    }

    void cleanup()
    {
        m_shell.reset();
        m_fakes.reset();
    }

    void whatIsThereAtStartIsNotRecorded()
    {
        poll();
        QVERIFY(!ClipHistory::history());
        QVERIFY(poller().isTracking());
    }

    // A clipboard that announces every change is read at each announcement, with no poll in between: each
    // copy of a quick succession is kept, in order, and none twice.
    void everyAnnouncedCopyIsRecordedInOrderWithoutPolling()
    {
        QVERIFY(!poller().isPolling());
        const QStringList copies { "first", "second", "third" };
        for (const QString &copy : copies)
            m_pasteboard->setForeignContents(PasteboardContents::plainText(copy));
        QTRY_COMPARE(ClipHistory::texts(), (QStringList { "third", "second", "first" }));
        poll();
        QCOMPARE(ClipHistory::texts(), (QStringList { "third", "second", "first" }));
    }

    // Where the clipboard tells of no change, the change count is looked at once a second.
    void aClipboardThatAnnouncesNothingIsPolledEverySecond()
    {
        m_pasteboard->setAnnouncesChanges(false);
        m_shell.emplace();
        poller().startTracking();
        QVERIFY(poller().isPolling());
        m_pasteboard->setForeignContents(PasteboardContents::plainText("seen at the poll"));
        QCoreApplication::processEvents();
        QCOMPARE(ClipHistory::texts(), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(ClipHistory::texts(), QStringList { "seen at the poll" },
            ClipboardHistoryManager::PollIntervalMs * 3);
    }

    void aPlainCopyBecomesTheNewestClip()
    {
        m_shell->clipLengthHidden = true;
        copyAndPoll(PasteboardContents::plainText("hello world"));
        copyAndPoll(PasteboardContents::plainText("second"));
        QCOMPARE(ClipHistory::texts(), (QStringList { "second", "hello world" }));
        const auto clip = ClipHistory::clips().first();
        QCOMPARE(clip->info(), "Text/URL");
        QCOMPARE(clip->application(), "Kate");
        QCOMPARE(clip->context(), (QVariantList { Utf8, PasteboardContents::PlainTextType }));
        QCOMPARE(clip->cid(), ";0");
        QCOMPARE(m_shell->clipCounts, QStringList()); // the count is shown only when asked for
    }

    // The hot key that copies the selection brings this program's window to the front while the copy's
    // owner is still being read: the clip came from the window in front when the copy was announced.
    void aCopyKeepsTheApplicationInFrontWhenItWasMade()
    {
        m_pasteboard->setForeignContents(PasteboardContents::plainText("from the editor"));
        m_fakes->workspace->setActiveApplication({ "Tallowfen", "tallowfen", 2, true });
        QTRY_COMPARE(ClipHistory::texts(), QStringList { "from the editor" });
        QCOMPARE(ClipHistory::clips().first()->application(), "Kate");
    }

    // What the engine put on the clipboard itself because its place was lost (a script's output) is
    // recorded at once: a poll skips what the program owns, and the next copy would replace it there.
    void aTextTheEngineKeptBecomesTheNewestClip()
    {
        const PasteboardContents kept = PasteboardContents::plainText("hello");
        m_pasteboard->write(kept);
        poller().keepAsClip(kept);
        poll();
        copyAndPoll(PasteboardContents::plainText("next copy"));
        QCOMPARE(ClipHistory::texts(), (QStringList { "next copy", "hello" }));
    }

    // A copy from a terminal or a binary tool may hold NUL characters, which
    // no file can keep: the clip keeps every other character.
    void aCopyWithNulCharactersKeepsItsText_data()
    {
        QTest::addColumn<PasteboardContents>("copied");
        QTest::newRow("plain") << PasteboardContents::plainText(QString("a") + QChar(0) + "b");
        QTest::newRow("styled") << contents(
            { { Html, QByteArray("<p><b>a</b>&#0;b</p>") }, { Utf8, QByteArray("a\0b", 3) } });
    }
    void aCopyWithNulCharactersKeepsItsText()
    {
        QFETCH(PasteboardContents, copied);
        copyAndPoll(PasteboardContents::plainText("older"));
        copyAndPoll(copied);
        QCOMPARE(ClipHistory::texts(), (QStringList { "ab", "older" }));
    }

    void styledTextKeepsItsStyleAndPictures_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("pictures");

        const QString dataUrl = PictureUrls::dataUrl({ png(), "dot.png" });
        QTest::newRow("bold") << QByteArray("<p>a <b>bold</b> word</p>") << "a bold word"
                              << "RTF" << 0;
        QTest::newRow("bold and a picture")
            << QString("<p><b>bold</b><img src=\"%1\"></p>").arg(dataUrl).toUtf8()
            << QString("bold") + StyledText::AttachmentCharacter << "Image" << 1;
    }

    void styledTextKeepsItsStyleAndPictures()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, text);
        QFETCH(QString, info);
        QFETCH(int, pictures);
        copyAndPoll(contents({ { Html, html }, { Utf8, "plain" } }));

        QCOMPARE(ClipHistory::clips().size(), 1);
        const StyledText clip = *ClipHistory::clips().first()->string();
        QCOMPARE(clip.string(), text);
        QCOMPARE(clip.pictures().size(), pictures);
        QVERIFY(clip.attributesAt(clip.string().indexOf("bold")).bold);
        QCOMPARE(ClipHistory::clips().first()->info(), info);
    }

    // Its picture is read away from the main thread, and the copy made after it still comes after it.
    void aCopyPointingAtAPictureOnDiskKeepsItsPlaceInTheHistory()
    {
        QTemporaryDir folder;
        QFile picture(folder.filePath("dot.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(png());
        picture.close();
        const QString html
            = QString("<p>far<img src=\"%1\"></p>").arg(QUrl::fromLocalFile(picture.fileName()).toString());
        copyAndPoll(contents({ { Html, html.toUtf8() }, { Utf8, "far" } }));
        copyAndPoll(PasteboardContents::plainText("second"));
        QTRY_COMPARE(ClipHistory::texts(),
            (QStringList { "second", QString("far") + StyledText::AttachmentCharacter }));
        QCOMPARE(ClipHistory::clips().last()->string()->pictures().size(), 1);
    }

    void onlyTextIsRecorded_data()
    {
        QTest::addColumn<PasteboardContents>("copied");
        QTest::newRow("a picture alone") << contents({ { PasteboardContents::PngType, png() } });
        QTest::newRow("files") << contents({ { "text/uri-list", "file:///tmp/a.txt\r\n" } });
        QTest::newRow("nothing") << PasteboardContents();
        QTest::newRow("a secret") << contents(
            { { Utf8, "hunter2" }, { ClipboardHistoryManager::PasswordHintType, "secret" } });
        QTest::newRow("a hint that cannot be read")
            << contents({ { Utf8, "hunter2" }, { ClipboardHistoryManager::PasswordHintType, "" } });
    }

    void onlyTextIsRecorded()
    {
        QFETCH(PasteboardContents, copied);
        copyAndPoll(copied);
        QCOMPARE(ClipHistory::texts(), QStringList());
        QCOMPARE(poller().syncingCounter(), m_pasteboard->changeCount());
    }

    void aHintOtherThanSecretDoesNotHideTheText()
    {
        copyAndPoll(
            contents({ { Utf8, "visible" }, { ClipboardHistoryManager::PasswordHintType, "public" } }));
        QCOMPARE(ClipHistory::texts(), QStringList { "visible" });
    }

    void whatTheProgramWritesItselfIsSkipped()
    {
        // A write the engine announces, and one it does not: neither is read.
        emit m_shell->engine.pasteQueue().clipboardWillBeWritten();
        m_pasteboard->write(PasteboardContents::plainText("announced"));
        poll();
        m_pasteboard->write(PasteboardContents::plainText("not announced"));
        poll();
        QCOMPARE(ClipHistory::texts(), QStringList());
        QCOMPARE(m_shell->ownClipboardChanges, 1);
    }

    void anOwnerThatDoesNotAnswerAddsNothing()
    {
        m_pasteboard->setForeignOwnerHangs(true);
        copyAndPoll(PasteboardContents::plainText("lost"));
        QCOMPARE(ClipHistory::texts(), QStringList());
        m_pasteboard->setForeignOwnerHangs(false);
        copyAndPoll(PasteboardContents::plainText("next"));
        QCOMPARE(ClipHistory::texts(), QStringList { "next" });
    }

    void aCopyJustBeforeAnExpansionIsRecordedAndTheExpansionIsNot()
    {
        m_pasteboard->setForeignContents(PasteboardContents::plainText("copied just now"));
        m_shell->engine.pasteQueue().toPrint(PlainOrStyledText(QString("expansion")));
        QVERIFY(QTest::qWaitFor([&] { return m_pasteboard->writes().size() == 1; }));
        QVERIFY(m_pasteboard->simulateFetch(Utf8));
        QVERIFY(
            QTest::qWaitFor([this] { return !m_shell->engine.pasteQueue().getIsSymulateKeypress(); }, 5000));
        // The copy is back on the clipboard, written by the engine.
        QCOMPARE(m_pasteboard->writes().size(), 2);
        poll();
        QCOMPARE(ClipHistory::texts(), QStringList { "copied just now" });
    }

    void switchedOffClipsRecordNothing()
    {
        IOSMenuSettingsHolder::commonHolder().setIsClipActive(true);
        copyAndPoll(PasteboardContents::plainText("ignored"));
        QVERIFY(ClipHistory::history()); // the storage is made all the same
        QCOMPARE(ClipHistory::texts(), QStringList());
        QCOMPARE(m_shell->clipCounts, QStringList());
    }

    void theClipCountShowsTheLengthOfTheNewClip()
    {
        copyAndPoll(PasteboardContents::plainText("hello world"));
        QCOMPARE(m_shell->clipCounts, QStringList { "11" });
    }

    // At the start the history is read in the background. Here its archive is a pipe that gives its bytes
    // only when the test says, so the copy comes surely before the history; at a quit the read is
    // waited for.
    void aCopyMadeWhileTheHistoryIsReadEndsUpOnTopOfIt_data()
    {
        QTest::addColumn<bool>("quitFirst");
        QTest::newRow("the read ends") << false;
        QTest::newRow("the program quits first") << true;
    }

    void aCopyMadeWhileTheHistoryIsReadEndsUpOnTopOfIt()
    {
        QFETCH(bool, quitFirst);
        copyAndPoll(PasteboardContents::plainText("older"));
        StorageRegistry::resetForTesting();
        const std::unique_ptr<QThread> feeder = holdBack(StorageRegistry::dataPath());

        StorageRegistry::loadInBackground();
        StorageRegistry::sharedRegistry().startLoading();
        copyAndPoll(PasteboardContents::plainText("newer"));
        QVERIFY(!StorageRegistry::sharedRegistry().isLoaded());
        QVERIFY(!ClipHistory::history());

        feeder->start();
        if (quitFirst) {
            StorageRegistry::flushShared();
            StorageRegistry::resetForTesting();
        }
        QTRY_COMPARE(ClipHistory::texts(), (QStringList { "newer", "older" }));
        feeder->wait();
        StorageRegistry::resetForTesting();
        QCOMPARE(ClipHistory::texts(), (QStringList { "newer", "older" }));
    }

    // Once the history has been read, the clip index learns its texts in the background. Here an older clip's
    // file is a pipe, so the copy surely comes while the index is still reading. It waits for the index
    // rather than read the clip files itself, and a quit stops the reading and stores it.
    void aCopyMadeWhileTheClipIndexReadsIsStoredOnceOnTop_data()
    {
        QTest::addColumn<bool>("quitFirst");
        QTest::newRow("the read ends") << false;
        QTest::newRow("the program quits first") << true;
    }

    void aCopyMadeWhileTheClipIndexReadsIsStoredOnceOnTop()
    {
        QFETCH(bool, quitFirst);
        MSettings::instance().setAllowsClipsDuplicate(true);
        copyAndPoll(PasteboardContents::plainText("repeated"));
        copyAndPoll(PasteboardContents::plainText("older"));
        const QString olderPath = ClipHistory::clips().first()->filePath();
        StorageRegistry::resetForTesting();
        const std::unique_ptr<QThread> feeder = holdBack(olderPath);

        QCOMPARE(ClipHistory::clips().size(), 2);
        QVERIFY(ClipDigestIndex::instance().isLearning());
        copyAndPoll(PasteboardContents::plainText("REPEATED"));
        QCOMPARE(ClipHistory::clips().size(), 2);

        feeder->start();
        if (quitFirst)
            StorageRegistry::flushShared();
        QTRY_VERIFY(!ClipDigestIndex::instance().isLearning());
        feeder->wait();
        QCOMPARE(ClipHistory::texts(), (QStringList { "REPEATED", "older" }));
        QCOMPARE(ClipHistory::newestTextOnDisk(), "REPEATED");
        QCOMPARE(ClipHistory::texts(), (QStringList { "REPEATED", "older" }));
    }

    void theHistoryIsMadeWhenMissingAndArchived()
    {
        copyAndPoll(PasteboardContents::plainText("kept"));
        QTRY_VERIFY(QFile::exists(StorageRegistry::dataPath()));
        StorageRegistry::resetForTesting();
        QCOMPARE(ClipHistory::texts(), QStringList { "kept" });
        QCOMPARE(
            ClipHistory::history()->storagePath(), QDir(StorageRegistry::storagesPath()).filePath("History"));
    }
};

TALLOWFEN_TEST_MAIN(ClipboardHistoryManagerTest)
#include "tst_clipboardhistorymanager.moc"
