#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "engine/ClipboardHistoryManager.h"
#include "model/StorageRegistry.h"
#include "ui/shell/ZimroAppDelegate.h"

Q_DECLARE_METATYPE(TargetWindow::Toolkit)

namespace {

constexpr qint64 ClipCount = 10000;
constexpr qint64 ShortcutCount = 1000;
// A poll has certainly happened a poll's interval after the copy; the archive of 10,000 clips is written
// away from the program's main thread soon after, which a busy machine may hold up for a while: with
// every core busy the write took more than three seconds.
constexpr int RecordWithinMs = ClipboardHistoryManager::PollIntervalMs + 15'000;
const QString NewestPrepared = QStringLiteral("Clip number %1").arg(ClipCount - 1);
const QString StoragesRead
    = QString(StorageRegistry::LoadedLog).left(QString(StorageRegistry::LoadedLog).indexOf(':'));

bool newestClipOnDiskIs(const QString &text)
{
    return DesktopTools::waitFor([&] { return ClipHistory::newestTextOnDisk() == text; }, RecordWithinMs);
}

} // namespace

// The real program with a clip history of 10,000 clips and 1,000 shortcuts: a copy made with xclip goes on
// top of the history as with a short one, while an expansion typed right after it into a GTK or Tk field
// comes out whole. The cases build on each other, in order.
class BigHistoryE2ETest : public QObject
{
    Q_OBJECT

    // The program syncs every file it writes to the disk; the data folder lies in memory, so that the
    // 20,000 files of the prepared history do not keep the test waiting on a busy disk.
    QTemporaryDir m_dataHome { QStringLiteral("/dev/shm/tallowfen-bighistory-XXXXXX") };
    TallowfenProcess m_tallowfen;
    QStringList m_copies; // newest first

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.model.debug=false");
        QVERIFY2(m_dataHome.isValid(), qPrintable(m_dataHome.errorString()));
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        UserFiles::writeClipHistory(ClipCount);
        QVERIFY(UserFiles::writeManyShortcuts(ShortcutCount));
        QVERIFY2(m_tallowfen.start("tallowfen.model.info=true"), qPrintable(m_tallowfen.error()));
        QVERIFY2(DesktopTools::waitFor([&] { return m_tallowfen.log().contains(StoragesRead); }, 30'000),
            qPrintable(m_tallowfen.log()));
        QVERIFY2(DesktopTools::waitFor(
                     [&] { return m_tallowfen.log().contains(ZimroAppDelegate::EngineRunningLog); }),
            qPrintable(m_tallowfen.log()));
    }

    void cleanupTestCase() { StorageRegistry::resetForTesting(); }

    void copyGoesOnTopWhileAnExpansionIsTyped_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::newRow("GTK") << TargetWindow::Toolkit::Gtk;
        QTest::newRow("Tk") << TargetWindow::Toolkit::Tk;
    }

    void copyGoesOnTopWhileAnExpansionIsTyped()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));
        const QString copy = QStringLiteral("A fresh copy in %1").arg(QTest::currentDataTag());
        QVERIFY(DesktopTools::writeClipboard(copy.toUtf8()).ok());
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "12", "see ;s42 and ;s999 here" }).ok());
        QVERIFY2(target.waitForLineText("see Expansion number 42 and Expansion number 999 here"),
            qPrintable(target.lineText()));
        QVERIFY2(newestClipOnDiskIs(copy), qPrintable(ClipHistory::newestTextOnDisk()));
        m_copies.prepend(copy);
    }

    void quitKeepsEveryClip()
    {
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error() + m_tallowfen.log()));
        StorageRegistry::resetForTesting();
        const auto clips = ClipHistory::clips();
        QCOMPARE(clips.size(), ClipCount + m_copies.size());
        for (qsizetype i = 0; i < m_copies.size(); ++i)
            QCOMPARE(clips.at(i)->string()->string(), m_copies.at(i));
        QCOMPARE(clips.at(m_copies.size())->string()->string(), NewestPrepared);
        QCOMPARE(clips.last()->cid(), QStringLiteral(";%1").arg(clips.size() - 1));
    }
};

TALLOWFEN_E2E_MAIN(BigHistoryE2ETest)
#include "tst_bighistory_e2e.moc"
