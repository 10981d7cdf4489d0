#include "TestMain.h"
#include "foundation/Singletons.h"

namespace {

QStringList resets;

struct First
{
    static void resetForTesting() { resets << "first"; }
};

struct Second
{
    static void resetForTesting() { resets << "second"; }
};

} // namespace

class SingletonsTest : public QObject
{
    Q_OBJECT

private slots:
    // A singleton made while another was being made registers first and is reset after it.
    void resetsRunLastRegisteredFirstAndOncePerClass()
    {
        Singletons::registerOnce<First>();
        Singletons::registerOnce<Second>();
        Singletons::registerOnce<First>();
        Singletons::resetForTesting();
        QCOMPARE(resets, (QStringList { "second", "first" }));
    }
};

TALLOWFEN_TEST_MAIN(SingletonsTest)
#include "tst_singletons.moc"
