/*
 * Covers the settings stores reached through Platform. The default stores write their
 * property-list files into the preferences folder, and the plist and fake UserDefaults follow the
 * same registered-default rules. The fake stores record each write and each synchronize call.
 * cleanup resets Platform after every slot, so an installed fake does not carry into the next
 * slot.
 */
#include "TestMain.h"
#include "foundation/AppFolders.h"
#include "foundation/PropertyList.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/linux/PlistUserDefaults.h"

#include <QColor>
#include <functional>

using MakeDefaults = std::function<std::unique_ptr<UserDefaults>(const QString &path)>;
// Needed so that a factory can be passed through a data column.
Q_DECLARE_METATYPE(MakeDefaults)

namespace {

// Parses the property list at path and takes its root as a dictionary.
OrderedDict fileContents(const QString &path)
{
    return PropertyList::readFile(path).value.value<OrderedDict>();
}

} // namespace

class SettingsStoresTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Platform::resetForTesting(); }

    void eachStoreHasItsFileInThePreferencesFolder()
    {
        Platform::get<KeyValueStore>().setValue("switch", true);
        Platform::get<UserDefaults>().setValue("setting", "on");
        QVERIFY(Platform::get<KeyValueStore>().synchronize());
        QVERIFY(Platform::get<UserDefaults>().synchronize());

        const QString folder = AppFolders::preferences();
        // Each store has its own file; the key-value store adds .kvstore to the shared base name.
        QCOMPARE(fileContents(folder + "com.brindlecove.tallowfen.kvstore.plist"),
            (OrderedDict { { "switch", true } }));
        QCOMPARE(
            fileContents(folder + "com.brindlecove.tallowfen.plist"), (OrderedDict { { "setting", "on" } }));
    }

    void registeredDefaultsAnswerUntilAValueIsStored_data()
    {
        QTest::addColumn<MakeDefaults>("make");
        QTest::newRow("property list")
            << MakeDefaults([](const QString &path) -> std::unique_ptr<UserDefaults> {
                   return std::make_unique<PlistUserDefaults>(path);
               });
        // The fake keeps its values in memory and ignores the path.
        QTest::newRow("fake") << MakeDefaults([](const QString &) -> std::unique_ptr<UserDefaults> {
            return std::make_unique<FakeUserDefaults>();
        });
    }
    void registeredDefaultsAnswerUntilAValueIsStored()
    {
        QFETCH(MakeDefaults, make);
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.plist");
        auto defaults = make(path);
        defaults->registerDefaults({ { "count", 3 }, { "name", "x" } });
        // A registered int reads back as qint64, which the next line confirms by type id.
        QCOMPARE(defaults->value("count"), QVariant(qint64(3)));
        QCOMPARE(defaults->value("count").typeId(), int(QMetaType::LongLong));
        QVERIFY(defaults->contains("name"));
        QVERIFY(!defaults->contains("other"));

        defaults->setValue("count", 7);
        QCOMPARE(defaults->value("count"), QVariant(qint64(7)));
        defaults->remove("count");
        // Removing the stored value brings the registered default back.
        QCOMPARE(defaults->value("count"), QVariant(qint64(3)));

        defaults->setValue("stored", 1);
        QVERIFY(defaults->synchronize());
        // Only the plist store leaves a file, and that file must hold the stored key and none of
        // the registered ones.
        if (QFile::exists(path)) // registered defaults are never written
            QCOMPARE(fileContents(path), (OrderedDict { { "stored", qint64(1) } }));
    }

    void fakesRecordWhatTheyAreAsked()
    {
        FakeKeyValueStore *store = FakeKeyValueStore::install();
        KeyValueStore &active = Platform::get<KeyValueStore>();
        QCOMPARE(&active, store);
        active.setValue("a", 1);
        active.remove("a");
        // Removing a key that was never set records no write, so writes ends up with two entries.
        active.remove("never set");
        // A QColor is refused: setValue returns false and nothing is recorded.
        QVERIFY(!active.setValue("b", QColor(Qt::red)));
        QVERIFY(active.synchronize());
        using Write = FakeKeyValueStore::Write;
        // The int is recorded as qint64, and the removal as an invalid QVariant.
        QCOMPARE(store->writes(), QList<Write>({ { "a", qint64(1) }, { "a", QVariant() } }));
        QCOMPARE(store->synchronizations(), 1);

        FakeUserDefaults *defaults = FakeUserDefaults::install();
        QCOMPARE(&Platform::get<UserDefaults>(), defaults);
        Platform::get<UserDefaults>().setValue("list", QStringList { "x" });
        // A string list is stored as a QVariantList.
        QCOMPARE(defaults->writes().constFirst().value, QVariant(QVariantList { "x" }));
    }
};

TALLOWFEN_TEST_MAIN(SettingsStoresTest)
#include "tst_settingsstores.moc"
