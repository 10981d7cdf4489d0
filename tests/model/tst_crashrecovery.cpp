#include "AppFakes.h"
#include "TestMain.h"
#include "foundation/AppFolders.h"
#include "foundation/PropertyList.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <csignal>

// The program is killed at random moments while it records clips and saves
// the shortcut file; every start after must find every file readable and
// every clip whose write had completed.
class CrashRecoveryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    static constexpr int Kills = 200;

    // What one run of the writer reported as written before it was killed.
    struct Reported
    {
        QStringList clips;
        qsizetype shortcuts = 0;
    };

    static Reported runAndKill(int run, int afterMs)
    {
        QProcess writer;
        writer.start(CRASH_WRITER, { QString::number(run) });
        if (!writer.waitForStarted())
            qFatal("the writer did not start");
        // Count from its first write: a busy machine or a sanitizer build can
        // stretch the start past every kill moment, and then nothing is tested.
        if (!writer.waitForReadyRead(60'000))
            qFatal("the writer did not begin writing");
        QThread::msleep(ulong(afterMs));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
        Reported reported;
        for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
            if (line.startsWith("clip "))
                reported.clips << QString::fromUtf8(line.mid(5));
            else if (line.startsWith("shortcuts "))
                reported.shortcuts = line.mid(10).toLongLong();
        }
        return reported;
    }

    static QStringList clipTexts()
    {
        AppFakes::resetSingletons();
        const StringStoragePtr history = StorageRegistry::sharedRegistry().storageWithName(
            StorageRegistry::HistoryName, StringStorage::ClippingsType);
        QStringList texts;
        for (const StorageItemPtr &clip : history ? history->storageDescription() : QList<StorageItemPtr>()) {
            const auto text = clip.dynamicCast<StringDescription>()->string();
            texts << (text ? text->string() : QString());
        }
        return texts;
    }

    // A file moved aside as unreadable has the time of the move after its name.
    static QStringList movedAside()
    {
        QStringList found;
        for (const QString &folder : { AppFolders::preferences(), StorageRegistry::storagesPath() }) {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path.contains(QRegularExpression("\\.(plist|dat)\\.\\d{8}-")))
                    found << path;
            }
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
        m_fakes = std::make_unique<AppFakes>();
    }
    void cleanupTestCase() { m_fakes.reset(); }

    void killedAtAnyMomentLosesNoCompletedWrite()
    {
        QStringList recorded;
        for (int run = 0; run < Kills; ++run) {
            const Reported reported = runAndKill(run, QRandomGenerator::global()->bounded(5, 60));
            recorded << reported.clips;

            const QStringList texts = clipTexts();
            for (const QString &clip : std::as_const(recorded))
                QVERIFY2(texts.contains(clip), qPrintable(QString("run %1 lost \"%2\"").arg(run).arg(clip)));
            const PropertyList::ReadResult shortcuts = PropertyList::readFile(Path::shortcutPath());
            QVERIFY(shortcuts.status != PropertyList::Status::Unreadable);
            QVERIFY(shortcuts.value.toList().size() >= reported.shortcuts);
            QCOMPARE(movedAside(), QStringList());
        }
        QVERIFY(!recorded.isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(CrashRecoveryTest)
#include "tst_crashrecovery.moc"
