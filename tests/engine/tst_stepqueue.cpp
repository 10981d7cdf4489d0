#include "TestMain.h"
#include "engine/StepQueue.h"

namespace {

// Plays a row's actions against a queue and logs what runs, and "dry" each time the queue runs dry:
//   "push:STEP"  queues a step, named by its first letter:
//                  "a"         runs and ends
//                  "a/wait"    waits until the row's next "done"
//                  "a/now"     waits and ends its wait inside its own call, as a clipboard at hand does
//                  "a/front:c" queues the plain step c ahead of the others, then waits
//                  "a/push:c"  queues the plain step c behind the others while it runs
//   "done"       ends the wait of the waiting step
class QueueScript
{
public:
    QStringList play(const QStringList &actions)
    {
        for (const QString &action : actions) {
            if (action == "done")
                m_queue.done();
            else
                m_queue.push(step(action.section(':', 1)));
        }
        return m_log;
    }

private:
    StepQueue::Step step(const QString &spec)
    {
        return [this, spec] {
            m_log << spec.left(1);
            const QString kind = spec.section('/', 1).section(':', 0, 0);
            const QString other = spec.section(':', 1);
            if (kind == "wait")
                m_queue.wait();
            if (kind == "now") {
                m_queue.wait();
                m_queue.done();
            }
            if (kind == "front") {
                m_queue.pushFront(step(other));
                m_queue.wait();
            }
            if (kind == "push")
                m_queue.push(step(other));
        };
    }

    QStringList m_log;
    StepQueue m_queue { [this] { m_log << "dry"; } };
};

} // namespace

// The order in which the paste queue's steps run, and when it tells that it ran dry (where the user's
// clipboard comes back).
class StepQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsRunInTheOrderQueued_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("steps that do not wait run at once")
            << QStringList { "push:a", "push:b" } << QStringList { "a", "dry", "b", "dry" };
        QTest::newRow("a waiting step holds those behind it")
            << QStringList { "push:a/wait", "push:b", "push:c" } << QStringList { "a" };
        QTest::newRow("its end runs them") << QStringList { "push:a/wait", "push:b", "push:c", "done" }
                                           << QStringList { "a", "b", "c", "dry" };
        QTest::newRow("waits in turn") << QStringList { "push:a/wait", "push:b/wait", "push:c", "done",
            "done" } << QStringList { "a", "b", "c", "dry" };
        QTest::newRow("a wait ended in its own call runs the rest once") << QStringList { "push:a/wait",
            "push:b/now", "push:c", "done" } << QStringList { "a", "b", "c", "dry" };
        QTest::newRow("a wait ended in its own call while idle")
            << QStringList { "push:a/now", "push:b" } << QStringList { "a", "dry", "b", "dry" };
        QTest::newRow("a step queued in front goes before those queued earlier")
            << QStringList { "push:a/front:c", "push:b", "done" } << QStringList { "a", "c", "b", "dry" };
        QTest::newRow("a step queued while one runs goes in the same run")
            << QStringList { "push:a/push:c" } << QStringList { "a", "c", "dry" };
        QTest::newRow("the end of a wait with nothing queued tells it ran dry")
            << QStringList { "push:a/wait", "done" } << QStringList { "a", "dry" };
    }

    void stepsRunInTheOrderQueued()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, ran);
        QCOMPARE(QueueScript().play(actions), ran);
    }
};

TALLOWFEN_TEST_MAIN(StepQueueTest)
#include "tst_stepqueue.moc"
