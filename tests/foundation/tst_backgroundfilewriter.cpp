#include "TestMain.h"
#include "foundation/BackgroundFileWriter.h"

#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>

using namespace std::chrono_literals;

// The background writer on its own, with a number standing for the data:
// what it writes, when, and how often.
class BackgroundFileWriterTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_state = 0; // what the "data" holds now
    int m_snapshots = 0;
    QString m_path;
    bool m_makeFolder = false;

    BackgroundFileWriter::Snapshot snapshot()
    {
        ++m_snapshots;
        return { m_path, [state = m_state] { return Result<QByteArray>(QByteArray::number(state)); },
            m_makeFolder };
    }

    // The state the file on disk holds, or -1.
    int stateOnDisk(const QString &name = "data.txt") const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : -1;
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath("data.txt");
        QFile::remove(m_path);
        m_state = 0;
        m_snapshots = 0;
        m_makeFolder = false;
    }

    void writesTheBytesForItsOwnerOnly()
    {
        BackgroundFileWriter writer([this] { return snapshot(); });
        m_state = 7;
        writer.schedule();
        QTRY_VERIFY(writer.isIdle());
        QCOMPARE(QFile::permissions(m_path),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
        QCOMPARE(stateOnDisk(), 7);
    }

    void aBurstMakesOneWriteAndTheLastStateIsWritten_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("next turn") << 0;
        QTest::newRow("after a delay") << 50;
    }

    void aBurstMakesOneWriteAndTheLastStateIsWritten()
    {
        QFETCH(int, delayMs);
        BackgroundFileWriter writer([this] { return snapshot(); }, std::chrono::milliseconds(delayMs));
        QSignalSpy written(&writer, &BackgroundFileWriter::written);
        for (int i = 1; i <= 100; ++i) {
            m_state = i;
            writer.schedule();
        }
        QTRY_VERIFY(writer.isIdle());
        QCOMPARE(m_snapshots, 1);
        QCOMPARE(stateOnDisk(), 100);

        // Asks that come while a write runs make one more write after it.
        writer.schedule();
        QTRY_COMPARE(m_snapshots, 2);
        for (int i = 0; i < 50; ++i) {
            ++m_state;
            writer.schedule();
        }
        QTRY_VERIFY(writer.isIdle());
        QCOMPARE(m_snapshots, 3);
        QCOMPARE(stateOnDisk(), m_state);
        QCOMPARE(written.size(), 3);
        QVERIFY(written.last().at(0).toBool());
    }

    void aFlushWritesWhatIsDueAtOnce()
    {
        BackgroundFileWriter writer([this] { return snapshot(); });
        m_state = 1;
        writer.schedule();
        QTRY_COMPARE(m_snapshots, 1); // the first write is in flight or done
        m_state = 2;
        writer.schedule();
        writer.flush();
        QVERIFY(writer.isIdle());
        QCOMPARE(stateOnDisk(), 2);
        // Nothing is due after a flush: the write already asked for is not made twice.
        QTest::qWait(50);
        QCOMPARE(m_snapshots, 2);
    }

    // A quit's flush writes the last state without waiting for the write of an older one still in
    // flight, which can then no longer replace the file.
    void aFlushDoesNotWaitForAnOlderWriteWhichThenCannotLand()
    {
        QSemaphore olderStarted;
        QSemaphore olderReleased;
        bool releasedByTheTest = false;
        {
            BackgroundFileWriter writer([&] {
                BackgroundFileWriter::Snapshot taken = snapshot();
                if (m_state == 1)
                    taken.bytes = [&, bytes = taken.bytes] {
                        olderStarted.release();
                        // Long enough for any machine; a flush that waits for this write ends it.
                        releasedByTheTest = olderReleased.tryAcquire(1, 10000);
                        return bytes();
                    };
                return taken;
            });
            m_state = 1;
            writer.schedule();
            QVERIFY(QTest::qWaitFor([&] { return olderStarted.tryAcquire(); }));
            m_state = 2;
            writer.schedule();
            writer.flush();
            QCOMPARE(stateOnDisk(), 2);
            olderReleased.release();
        }
        QVERIFY(releasedByTheTest);
        QCOMPARE(stateOnDisk(), 2);
    }

    // Whoever writes the file itself after a settle finds no older state written over it later.
    void aSettleLeavesNothingToWriteOverTheFile()
    {
        BackgroundFileWriter writer([this] { return snapshot(); }, 20ms);
        m_state = 1;
        writer.schedule();
        QTRY_COMPARE(m_snapshots, 1);
        m_state = 2;
        writer.schedule();
        writer.settle();
        QVERIFY(writer.isIdle());
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("9");
        file.close();
        QTest::qWait(100);
        QCOMPARE(m_snapshots, 1);
        QCOMPARE(stateOnDisk(), 9);
    }

    void theWriterWritesWhatIsDueWhenItGoes()
    {
        {
            BackgroundFileWriter writer([this] { return snapshot(); }, 1h);
            m_state = 3;
            writer.schedule();
        }
        QCOMPARE(stateOnDisk(), 3);
    }

    void aFailedWriteIsReportedAndTheNextOneWrites()
    {
        BackgroundFileWriter writer([this] { return snapshot(); });
        QSignalSpy written(&writer, &BackgroundFileWriter::written);
        m_path = m_dir.filePath("gone/data.txt");
        writer.schedule();
        QTRY_COMPARE(written.size(), 1);
        QCOMPARE(written.last().at(0).toBool(), false);
        QVERIFY(!written.last().at(1).toString().isEmpty());

        m_path = m_dir.filePath("data.txt");
        m_state = 5;
        writer.schedule();
        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(stateOnDisk(), 5);
    }

    void aMissingFolderIsMadeOnlyWhenAsked()
    {
        BackgroundFileWriter writer([this] { return snapshot(); });
        m_path = m_dir.filePath("made/data.txt");
        m_makeFolder = true;
        m_state = 4;
        writer.schedule();
        QTRY_VERIFY(writer.isIdle());
        QCOMPARE(stateOnDisk("made/data.txt"), 4);
    }

    void bytesThatCannotBeMadeLeaveTheFileAsItWas()
    {
        BackgroundFileWriter writer([this] {
            return BackgroundFileWriter::Snapshot { m_path,
                [] { return Result<QByteArray>::failure("no bytes"); } };
        });
        QSignalSpy written(&writer, &BackgroundFileWriter::written);
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("6");
        file.close();
        writer.schedule();
        QTRY_COMPARE(written.size(), 1);
        QCOMPARE(written.last().at(1).toString(), QString("no bytes"));
        QCOMPARE(stateOnDisk(), 6);
    }
};

TALLOWFEN_TEST_MAIN(BackgroundFileWriterTest)
#include "tst_backgroundfilewriter.moc"
