#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "FakeEngine.h"
#include "GtkCopier.h"
#include "MultiTargetOwner.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "engine/ClipboardHistoryManager.h"
#include "engine/CustomEvent.h"
#include "foundation/AppFolders.h"
#include "foundation/PictureUrls.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeHotKeyCenter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

namespace {

constexpr int RecordWithinMs = 1500;

QByteArray png()
{
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool topClipIs(const QString &text)
{
    return DesktopTools::waitFor([&] { return ClipHistory::texts().value(0) == text; }, RecordWithinMs);
}

constexpr int BurstSize = 10;
constexpr int BurstIntervalMs = 100;
const QString ExpansionWord = QStringLiteral("zqsig");
const QString Expansion = QStringLiteral("Expanded by the program");

QStringList burstOf(const QString &source)
{
    QStringList copies;
    for (int i = 1; i <= BurstSize; ++i)
        copies << QStringLiteral("Copy %1 of the %2 burst").arg(i).arg(source);
    return copies;
}

QStringList newestFirst(const QStringList &copies)
{
    return QStringList(copies.crbegin(), copies.crend());
}

// The copies are made at a quick typist's pace, each one the interval after the one before took the
// clipboard: that pace is what the case is about, not a wait for the program. A copy that came late on a
// busy machine does not shorten the next one's interval, as a schedule fixed in advance would.
bool copyWithXclip(const QStringList &copies)
{
    for (const QString &copy : copies) {
        if (!DesktopTools::writeClipboard(copy.toUtf8()).ok())
            return false;
        QElapsedTimer sinceCopied;
        sinceCopied.start();
        DesktopTools::waitFor([&] { return sinceCopied.elapsed() >= BurstIntervalMs; }, BurstIntervalMs * 2);
    }
    return true;
}

// The files of the clip history's folder in the data folder, each clip's text and name.
QStringList clipFilesIn(const QString &dataFolder)
{
    return QDir(dataFolder + StorageRegistry::StoragesFolderName + '/' + StorageRegistry::HistoryName)
        .entryList(QDir::Files, QDir::Name);
}

bool historyOnDiskStartsWith(const QStringList &newest)
{
    return DesktopTools::waitFor([&] { return ClipHistory::textsOnDisk().mid(0, newest.size()) == newest; });
}

} // namespace

// The clip history against a real clipboard: copies made with xclip and by
// another X client become clips within the poll's time, and the engine's own
// pastes do not. The cases build on each other, in order.
class ClipboardHistoryE2ETest : public QObject
{
    Q_OBJECT

    std::optional<FakeEngine> m_engine;

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false");
        FakeHotKeyCenter::install();
        FakeAlerts::install();
        m_engine.emplace();
        QVERIFY(DesktopTools::writeClipboard("there before the poll").ok());
        m_engine->engine.clipPoller().startTracking();
    }

    void cleanupTestCase()
    {
        m_engine.reset();
        StorageRegistry::resetForTesting();
    }

    void copiedTextsBecomeClipsNewestFirst()
    {
        QVERIFY(DesktopTools::writeClipboard("plain words").ok());
        QVERIFY2(topClipIs("plain words"), qPrintable(ClipHistory::texts().join('|')));
        // The archive is written away from the main thread, soon after.
        QVERIFY(DesktopTools::waitFor([] { return !fileBytes(StorageRegistry::dataPath()).isEmpty(); }));
        const QByteArray archiveBefore = fileBytes(StorageRegistry::dataPath());

        const QString html = QString("<p>one <b>bold</b> word<img src=\"%1\"></p>")
                                 .arg(PictureUrls::dataUrl({ png(), "green.png" }));
        QVERIFY(DesktopTools::writeClipboard(html.toUtf8(), "text/html").ok());
        const QString styledText = QString("one bold word") + StyledText::AttachmentCharacter;
        QVERIFY2(topClipIs(styledText), qPrintable(ClipHistory::texts().join('|')));

        QCOMPARE(ClipHistory::texts(), (QStringList { styledText, "plain words" }));
        const auto styled = ClipHistory::clips().first();
        const StyledText text = *styled->string();
        QVERIFY(text.attributesAt(text.string().indexOf("bold")).bold);
        QVERIFY(!text.attributesAt(0).bold);
        QCOMPARE(text.pictures().size(), 1);
        QCOMPARE(QImage::fromData(text.pictures().first().data).size(), QSize(6, 6));
        QCOMPARE(styled->info(), "Image");
        QCOMPARE(ClipHistory::clips().at(1)->info(), "Text/URL");
        QCOMPARE(styled->cid(), ";0");
        for (const auto &clip : ClipHistory::clips()) {
            QVERIFY(QFile::exists(clip->filePath()));
            QVERIFY(QFile::exists(clip->descriptionPath()));
        }
        QVERIFY(
            DesktopTools::waitFor([&] { return fileBytes(StorageRegistry::dataPath()) != archiveBefore; }));
    }

    void aTextMarkedSecretAddsNoClip()
    {
        const int before = ClipHistory::clips().size();
        const qint64 countBefore = Platform::get<Pasteboard>().changeCount();
        {
            MultiTargetOwner owner(
                { { "UTF8_STRING", "hunter2" }, { "x-kde-passwordManagerHint", "secret" } });
            // Until the program has seen the new owner, the old count is already "polled": wait for the
            // poll of the secret copy itself.
            QVERIFY(DesktopTools::waitFor(
                [this, countBefore] {
                    const qint64 count = Platform::get<Pasteboard>().changeCount();
                    return count > countBefore && m_engine->engine.clipPoller().syncingCounter() == count;
                },
                RecordWithinMs));
            QTest::qWait(300); // a read, had one been made, would have been answered by now
            QCOMPARE(ClipHistory::clips().size(), before);
        }
        // The same owner without the hint is recorded: the secret alone kept the text out.
        MultiTargetOwner owner(
            { { "UTF8_STRING", "not secret" }, { "x-kde-passwordManagerHint", "public" } });
        QVERIFY2(topClipIs("not secret"), qPrintable(ClipHistory::texts().join('|')));
        QVERIFY(!ClipHistory::texts().contains("hunter2"));
    }

    void anExpansionAddsNoClip()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        const QStringList before = ClipHistory::texts();

        m_engine->engine.pasteQueue().toPrint(PlainOrStyledText(QString("expanded text")));
        QVERIFY2(target.waitForLineText("expanded text"), qPrintable(target.lineText()));
        QVERIFY(
            DesktopTools::waitFor([this] { return !m_engine->engine.pasteQueue().getIsSymulateKeypress(); }));
        QTest::qWait(RecordWithinMs);
        QCOMPARE(ClipHistory::texts(), before);
    }

    void theHistoryIsTheSameAfterARestart()
    {
        QList<QStringList> before;
        for (const auto &clip : ClipHistory::clips())
            before << QStringList { clip->string()->string(), clip->cid(), clip->filePath(), clip->info() };
        m_engine.reset();
        StorageRegistry::resetForTesting();

        QList<QStringList> after;
        for (const auto &clip : ClipHistory::clips())
            after << QStringList { clip->string()->string(), clip->cid(), clip->filePath(), clip->info() };
        QCOMPARE(after, before);
        QCOMPARE(before.size(), 3);
    }

    // From here on the real program runs, with a data folder of its own.
    void copiesInQuickSuccessionAreEachKeptInOrder_data()
    {
        QTest::addColumn<bool>("fromGtk");
        QTest::newRow("xclip") << false;
        QTest::newRow("GTK") << true;
    }

    void copiesInQuickSuccessionAreEachKeptInOrder()
    {
        QFETCH(bool, fromGtk);
        QVERIFY2(startProgram(), qPrintable(m_program.error()));
        const QStringList copies = burstOf(QTest::currentDataTag());
        GtkCopier gtkCopier;
        if (fromGtk) {
            QVERIFY2(gtkCopier.start(BurstIntervalMs, copies), qPrintable(gtkCopier.error()));
            QVERIFY(gtkCopier.waitUntilCopied());
        } else {
            QVERIFY(copyWithXclip(copies));
        }
        QVERIFY2(historyOnDiskStartsWith(newestFirst(copies)),
            qPrintable(ClipHistory::textsOnDisk().join('|') + "\n" + m_program.log()));
        gtkCopier.stop();
        const QStringList history = ClipHistory::textsOnDisk();
        for (const QString &copy : copies)
            QCOMPARE(history.count(copy), 1);
    }

    // The hot key that makes a shortcut of the selection copies it in the window in front and then opens
    // the program's window, while the copy is still being read: the clip was recorded as the program's.
    void aCopyByTheSelectionHotKeyNamesTheWindowItCameFrom()
    {
        QVERIFY2(startProgram(), qPrintable(m_program.error()));
        TargetWindow target(TargetWindow::Toolkit::Tk);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "12", "copied by hand" }).ok());
        QVERIFY(target.waitForLineText("copied by hand"));
        QVERIFY(target.selectAll());
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+c" }).ok());
        QVERIFY2(
            historyOnDiskStartsWith({ "copied by hand" }), qPrintable(ClipHistory::textsOnDisk().join('|')));
        const QString tkName = ClipHistory::clips().first()->application();
        QVERIFY(!tkName.isEmpty());
        // Tk tells of a copy only when it takes the clipboard, not while it holds it still.
        QVERIFY(DesktopTools::writeClipboard("taken by another program").ok());
        QVERIFY(historyOnDiskStartsWith({ "taken by another program" }));

        QVERIFY(DesktopTools::xdotool({ "key", "End" }).ok());
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "12", " by the hot key" }).ok());
        QVERIFY(target.waitForLineText("copied by hand by the hot key"));
        QVERIFY(target.selectAll());
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+t" }).ok());
        QVERIFY2(historyOnDiskStartsWith({ "copied by hand by the hot key" }),
            qPrintable(ClipHistory::textsOnDisk().join('|')));
        QCOMPARE(ClipHistory::clips().first()->application(), tkName);
    }

    void theProgramsOwnExpansionIsNotKept()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "12", ExpansionWord + ' ' }).ok());
        QVERIFY2(target.waitForLineText(Expansion), qPrintable(target.lineText()));
        // A copy made after the expansion is kept next after the copies made before it.
        const QStringList before = ClipHistory::textsOnDisk();
        QVERIFY(DesktopTools::writeClipboard("copied after the expansion").ok());
        QVERIFY2(historyOnDiskStartsWith(QStringList { "copied after the expansion" } + before),
            qPrintable(ClipHistory::textsOnDisk().join('|')));
        QVERIFY2(m_program.stop(), qPrintable(m_program.error()));
    }

    // The user copies the data folder elsewhere and starts the program with that folder: its next clip
    // lands there, and the old folder is left as it was.
    void aDataFolderCopiedElsewhereIsFollowed()
    {
        const QString oldFolder = AppFolders::applicationSupport();
        const QStringList oldClipFiles = clipFilesIn(oldFolder);
        QVERIFY(!oldClipFiles.isEmpty());
        QTemporaryDir newHome;
        QVERIFY(DesktopTools::run("cp", { "-a", oldFolder, newHome.path() }).ok());
        qputenv("XDG_DATA_HOME", newHome.path().toUtf8());
        QVERIFY2(m_program.start(), qPrintable(m_program.error()));

        const QStringList before = ClipHistory::textsOnDisk();
        QVERIFY(DesktopTools::writeClipboard("copied in the new folder").ok());
        QVERIFY2(historyOnDiskStartsWith(QStringList { "copied in the new folder" } + before),
            qPrintable(ClipHistory::textsOnDisk().join('|')));
        QVERIFY2(m_program.stop(), qPrintable(m_program.error()));
        QCOMPARE(clipFilesIn(AppFolders::applicationSupport()).size(), oldClipFiles.size() + 2);
        QCOMPARE(clipFilesIn(oldFolder), oldClipFiles);
        QVERIFY(!fileBytes(StorageRegistry::dataPath()).contains(oldFolder.toUtf8()));
    }

private:
    TallowfenProcess m_program;
    QTemporaryDir m_programData;

    // The program with one shortcut, its clip history in a folder the in-process cases above never used.
    bool startProgram()
    {
        if (m_program.isRunning())
            return true;
        // The clips are the program's alone.
        m_engine.reset();
        qputenv("XDG_DATA_HOME", m_programData.path().toUtf8());
        StorageRegistry::resetForTesting();
        const ShortcutNode::Ptr group
            = ShortcutSamples::group(0, {}, { ShortcutSamples::shortcut(ExpansionWord, Expansion) });
        if (!UserFiles::writeShortcutFile(group) || !m_program.start())
            return false;
        // A first start shows its windows once it listens; the copies come once it is done with that.
        return DesktopTools::writeClipboard("the program is ready").ok()
            && historyOnDiskStartsWith({ "the program is ready" });
    }
};

TALLOWFEN_E2E_MAIN(ClipboardHistoryE2ETest)
#include "tst_clipboardhistory_e2e.moc"
