/*
 * Tests StorageArchiveWriter on its own, with a counter standing in for the storages. The writer
 * asks a snapshot function for a path and a state to archive, writes later, and reports each write
 * through its written signal. Tests therefore wait with QTRY until isIdle(). snapshot() counts how
 * often the writer asks, which shows how many writes a burst of schedule() calls makes.
 * stateOnDisk() reads the archive back with KeyedUnarchiver.
 */
#include "TestMain.h"
#include "foundation/KeyedUnarchiver.h"
#include "model/StorageArchiveWriter.h"

#include <QFile>
#include <QSignalSpy>

// The archive writer on its own, with a plain list standing for the storages:
// what it writes, when, and how often.
class StorageArchiveWriterTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_state = 0; // what the "storages" hold now
    // Counts snapshot() calls, that is, writes begun.
    int m_snapshots = 0;
    QString m_path;

    StorageArchiveWriter::Snapshot snapshot()
    {
        ++m_snapshots;
        // Captures the state by value now, so the archive holds the state at snapshot time even if
        // m_state moves on while the write runs.
        return { m_path, [state = m_state] { return QVariant(QVariantList { state }); } };
    }

    // The state the archive on disk holds, or -1.
    int stateOnDisk() const
    {
        QFile file(m_dir.filePath("archive.dat"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const Result<QVariant> root = KeyedUnarchiver::unarchiveObject(file.readAll());
        // A missing file and a failed unarchive both read as -1; otherwise the first list element
        // is the state.
        return root ? int(root->toList().value(0).toLongLong()) : -1;
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath("archive.dat");
        // The temporary folder lives for the whole test case, so an archive left by the previous
        // test is removed.
        QFile::remove(m_path);
        m_state = 0;
        m_snapshots = 0;
    }

    void writesABinaryArchiveOnlyItsOwnerReads()
    {
        StorageArchiveWriter writer([this] { return snapshot(); });
        m_state = 7;
        writer.schedule();
        QTRY_VERIFY(writer.isIdle());
        QFile file(m_dir.filePath("archive.dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The archive starts with the binary property list header.
        QVERIFY(file.readAll().startsWith("bplist00"));
        // Read and write for the owner only, with no group or other bits.
        QCOMPARE(file.permissions(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
        QCOMPARE(stateOnDisk(), 7);
    }

    void aBurstMakesOneWriteAndTheLastStateIsWritten()
    {
        StorageArchiveWriter writer([this] { return snapshot(); });
        QSignalSpy written(&writer, &StorageArchiveWriter::written);
        for (int i = 1; i <= 100; ++i) {
            m_state = i;
            writer.schedule();
        }
        QTRY_VERIFY(writer.isIdle());
        // A hundred schedule() calls before the write starts give one snapshot, taken after the
        // last of them, so state 100 is written.
        QCOMPARE(m_snapshots, 1);
        QCOMPARE(stateOnDisk(), 100);

        // Asks that come while a write runs make one more write after it.
        writer.schedule();
        // Waits until the second write has taken its snapshot, so the next 50 asks arrive while it
        // runs.
        QTRY_COMPARE(m_snapshots, 2);
        for (int i = 0; i < 50; ++i) {
            ++m_state;
            writer.schedule();
        }
        QTRY_VERIFY(writer.isIdle());
        // The 50 asks merge into one more write after the running one: three snapshots and three
        // written signals in all.
        QCOMPARE(m_snapshots, 3);
        QCOMPARE(stateOnDisk(), m_state);
        QCOMPARE(written.size(), 3);
        QVERIFY(written.last().at(0).toBool());
    }

    void aFlushWritesWhatIsDueAtOnce()
    {
        StorageArchiveWriter writer([this] { return snapshot(); });
        m_state = 1;
        writer.schedule();
        QTRY_COMPARE(m_snapshots, 1); // the first write is in flight or done
        m_state = 2;
        writer.schedule();
        // flush() writes the pending state before it returns, without waiting for the event loop.
        writer.flush();
        QVERIFY(writer.isIdle());
        QCOMPARE(stateOnDisk(), 2);
        // Nothing is due after a flush: the write already asked for is not made twice.
        QTest::qWait(50);
        // Two snapshots only: the scheduled write was used up by the flush.
        QCOMPARE(m_snapshots, 2);
    }

    void theWriterWritesWhatIsDueWhenItGoes()
    {
        {
            StorageArchiveWriter writer([this] { return snapshot(); });
            m_state = 3;
            writer.schedule();
        }
        // Leaving the scope destroys the writer, which must write the pending state first.
        QCOMPARE(stateOnDisk(), 3);
    }

    void aFailedWriteIsReportedAndTheNextOneWrites()
    {
        StorageArchiveWriter writer([this] { return snapshot(); });
        QSignalSpy written(&writer, &StorageArchiveWriter::written);
        // Points at a folder that does not exist, so the write fails.
        m_path = m_dir.filePath("gone/archive.dat");
        // The failure logs a warning; marking it expected keeps the test from failing on it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        writer.schedule();
        QTRY_COMPARE(written.size(), 1);
        QCOMPARE(written.last().at(0).toBool(), false);

        m_path = m_dir.filePath("archive.dat");
        m_state = 5;
        writer.schedule();
        QTRY_COMPARE(written.size(), 2);
        // With the path restored the next write succeeds, so a failure leaves the writer able to
        // write again.
        QCOMPARE(stateOnDisk(), 5);
    }
};

TALLOWFEN_TEST_MAIN(StorageArchiveWriterTest)
#include "tst_storagearchivewriter.moc"
