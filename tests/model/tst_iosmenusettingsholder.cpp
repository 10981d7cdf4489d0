/*
 * Tests the menu settings holder against the fake key-value store from AppFakes. Each test gets
 * fresh fakes in init, reaches the holder through commonHolder, and checks both what it returns
 * and what it writes to the store. resetSingletons makes the next holder() call build a new holder
 * over the same store, so a test can check that a written value is read back. Table rows pass
 * member-function pointers or change lambdas, which the declared metatypes let QFETCH carry. The
 * static size and font helpers are checked without stored state.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "foundation/KeyedArchiver.h"
#include "model/ButtonTextMetrics.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeKeyValueStore.h"

using Holder = IOSMenuSettingsHolder;
using BoolGetter = bool (Holder::*)() const;
using BoolSetter = void (Holder::*)(bool);
// These metatypes let QTest columns hold getter, setter and lambda types.
Q_DECLARE_METATYPE(BoolGetter)
using Change = std::function<void(Holder &)>;
Q_DECLARE_METATYPE(BoolSetter)
Q_DECLARE_METATYPE(Change)

class IOSMenuSettingsHolderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Owned by m_fakes, so it is only valid between init and cleanup.
    FakeKeyValueStore *m_store = nullptr;

    // After resetSingletons, the next call returns a new holder built over the same store.
    static Holder &holder() { return Holder::commonHolder(); }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_store = m_fakes->store;
    }
    void cleanup() { m_fakes.reset(); }

    void switches_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<BoolGetter>("getter");
        QTest::addColumn<BoolSetter>("setter");
        QTest::addColumn<bool>("defaultValue");
        // Columns: the stored key, the getter, the setter, and the value that first use returns
        // and writes.
        QTest::newRow("popup") << "IOSMenuSettingsIsActive" << &Holder::isMenuActive
                               << &Holder::setIsMenuActive << true;
        QTest::newRow("clips") << "IOSMenuSettingsIsClipActive" << &Holder::isClipActive
                               << &Holder::setIsClipActive << false;
        QTest::newRow("backup") << "IOSMenuSettingsIsBackup" << &Holder::isBackupActive
                                << &Holder::setIsBackupActive << true;
        QTest::newRow("notes") << "IOSMenuSettingsIsNotesActive" << &Holder::isNotesActive
                               << &Holder::setIsNotesActive << true;
        QTest::newRow("scripts") << "IOSMenuSettingsIsScriptActive" << &Holder::isScriptActive
                                 << &Holder::setIsScriptActive << true;
        QTest::newRow("shortcuts") << "IOSMenuSettingsIsShortCutActive" << &Holder::isShortcutActive
                                   << &Holder::setIsShortcutActive << false;
        QTest::newRow("reminders") << "IOSMenuSettingsIsReminderActive" << &Holder::isReminderActive
                                   << &Holder::setIsReminderActive << true;
        QTest::newRow("general segment")
            << "IOSGeneralLocCloud" << &Holder::GeneralLocCloud << &Holder::setGeneralLocCloud << true;
        QTest::newRow("shortcut segment")
            << "IOSShortCutLocCloud" << &Holder::ShortCutLocCloud << &Holder::setShortCutLocCloud << true;
        QTest::newRow("clips segment")
            << "IOSStringLocCloud" << &Holder::StringLocCloud << &Holder::setStringLocCloud << true;
    }

    // Shortcuts and clips start on, the rest off; true means off; each
    // setter writes its key at once, and a new holder reads it back.
    void switches()
    {
        QFETCH(QString, key);
        QFETCH(BoolGetter, getter);
        QFETCH(BoolSetter, setter);
        QFETCH(bool, defaultValue);

        // First use both returns the default and writes it under the key.
        QCOMPARE((holder().*getter)(), defaultValue);
        QCOMPARE(m_store->value(key), QVariant(defaultValue));

        // Each setter must synchronize the store exactly once; the count is taken from here.
        const int synchronizations = m_store->synchronizations();
        (holder().*setter)(!defaultValue);
        QCOMPARE(m_store->value(key), QVariant(!defaultValue));
        QCOMPARE(m_store->synchronizations(), synchronizations + 1);

        // A new holder must take the stored value rather than its default.
        AppFakes::resetSingletons();
        QCOMPARE((holder().*getter)(), !defaultValue);
    }

    void aChangedValueIsAnnouncedUnderItsKey_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("key");
        QTest::newRow("switch") << Change([](Holder &h) { h.setIsNotesActive(false); })
                                << "IOSMenuSettingsIsNotesActive";
        QTest::newRow("colour") << Change([](Holder &h) { h.setButtonColor(Qt::red); })
                                << "IOSMenuSettingsButtonColor";
        QTest::newRow("size") << Change([](Holder &h) { h.setButtonSizeType(2); })
                              << "IOSMenuSettingsButtonSize";
        // The first call clamps -3 to 0, which differs from the default 1 and is announced; the
        // second call clamps to 0 again and announces nothing.
        QTest::newRow("opacity, kept within 0 to 1")
            << Change([](Holder &h) { h.setOpacity(-3); }) << "IOSMenuSettingsButtonOpacity";
        QTest::newRow("actions") << Change([](Holder &h) {
            h.setActionsAvailable({ 2, 1 });
        }) << "IOSMenuSettingsActionsAvailable";
    }

    // Once per change: setting the same value again announces nothing.
    void aChangedValueIsAnnouncedUnderItsKey()
    {
        QFETCH(Change, change);
        QFETCH(QString, key);
        // The changed signal carries the key as its first argument.
        QSignalSpy changed(&holder(), &Holder::changed);
        // Called twice; only the first call changes a value.
        change(holder());
        change(holder());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), key);
    }

    void firstUseWritesEveryKeyWithItsDefault()
    {
        holder();
        // First use writes 15 values, one for each key, including those checked below.
        QCOMPARE(m_store->values().size(), 15);
        // Numbers are expected as qint64 and the opacity as a double.
        QCOMPARE(m_store->value("IOSMenuSettingsButtonSize"), QVariant(qint64(0)));
        QCOMPARE(m_store->value("IOSMenuSettingsButtonOpacity"), QVariant(1.0));
        QCOMPARE(m_store->value("IOSMenuSettingsActionsAvailable"), QVariant(QVariantList { qint64(0) }));
        // Colours are stored as archives, so they are checked through the getters instead of the
        // store.
        QCOMPARE(holder().buttonColor(), QColor::fromRgbF(0, 0.5, 0, 1));
        QCOMPARE(holder().textColor(), QColor(Qt::white));
        QCOMPARE(holder().actionsAvailable(), QList<int> { 0 });
    }

    void coloursAreStoredAsKeyedArchives()
    {
        const QColor purple = QColor::fromRgbF(0.5, 0.25, 0.75, 0.5);
        holder().setTextColor(purple);
        const QByteArray archive = m_store->value("IOSMenuSettingsButtonTextColor").toByteArray();
        // The keyed archiver's name appears in the stored bytes.
        QVERIFY(archive.contains("NSKeyedArchiver"));

        AppFakes::resetSingletons();
        QCOMPARE(holder().textColor(), purple);
    }

    void invalidColourChangesNothing()
    {
        holder().setButtonColor(Qt::red);
        // Clearing the recorded writes makes any write caused by the invalid colour visible.
        m_store->clearWrites();
        holder().setButtonColor(QColor());
        QCOMPARE(holder().buttonColor(), QColor(Qt::red));
        QVERIFY(m_store->writes().isEmpty());
    }

    void unreadableStoredValuesTakeTheirDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        // Rows marked noArchive expect the warning that an archive did not decode; rows of a plain
        // wrong type expect no warning.
        QTest::addColumn<bool>("noArchive");
        QTest::newRow("colour that is no archive")
            << "IOSMenuSettingsButtonColor" << QVariant(QByteArray("red")) << true;
        QTest::newRow("colour archive of a text")
            << "IOSMenuSettingsButtonColor" << QVariant(KeyedArchiver::archivedData("red").value()) << true;
        QTest::newRow("colour as a text") << "IOSMenuSettingsButtonColor" << QVariant("red") << false;
        QTest::newRow("size as a text") << "IOSMenuSettingsButtonSize" << QVariant("2") << false;
        QTest::newRow("switch as a number")
            << "IOSMenuSettingsIsShortCutActive" << QVariant(qint64(1)) << false;
        QTest::newRow("actions as a number")
            << "IOSMenuSettingsActionsAvailable" << QVariant(qint64(3)) << false;
    }

    void unreadableStoredValuesTakeTheirDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, noArchive);
        holder();
        // The value first use wrote is the default that must replace the broken value.
        const QVariant defaultValue = m_store->value(key);
        AppFakes::resetSingletons();

        // Set after the reset, so the new holder finds the broken value on its first read.
        m_store->setValue(key, stored);
        if (noArchive)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not unarchive; the default is used"));
        holder();
        // The holder has rewritten the key with its default.
        QCOMPARE(m_store->value(key), defaultValue);
    }

    void actionsKeepTheirOrderAndSkipWhatIsNoNumber()
    {
        m_store->setValue(
            "IOSMenuSettingsActionsAvailable", QVariantList { qint64(7), "two", qint64(1), qint64(0) });
        // "two" is dropped, and the order 7, 1, 0 is kept.
        QCOMPARE(holder().actionsAvailable(), (QList<int> { 7, 1, 0 }));
        holder().setActionsAvailable({ 2, 3 });
        // The list is written back as qint64 numbers.
        QCOMPARE(m_store->value("IOSMenuSettingsActionsAvailable"),
            QVariant(QVariantList { qint64(2), qint64(3) }));
    }

    void trueButtonColorTakesTheOpacity()
    {
        holder().setButtonColor(QColor::fromRgbF(0.2, 0.4, 0.6, 1));
        holder().setOpacity(0.25f);
        // The opacity replaces the alpha only in trueButtonColor; buttonColor keeps its alpha of
        // 1.
        QCOMPARE(holder().trueButtonColor(), QColor::fromRgbF(0.2, 0.4, 0.6, 0.25));
        QCOMPARE(holder().buttonColor().alphaF(), 1.0);
    }

    void buttonSize_data()
    {
        QTest::addColumn<int>("sizeType");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<qreal>("margin");
        QTest::addColumn<qreal>("height");
        // Columns: size type, the font size measured with, the width added to the text, and the
        // height. For example, "Shortcut" in the small type is its width in the bold 10 font plus
        // 15, and 20 high.
        QTest::newRow("small") << 0 << 10 << 15.0 << 20.0;
        QTest::newRow("medium") << 1 << 14 << 25.0 << 28.0;
        QTest::newRow("large") << 2 << 17 << 35.0 << 34.0;
        // Types outside 0 to 2 are drawn small here, although fontSizeForType gives 0 for them.
        QTest::newRow("unknown is drawn small") << 5 << 10 << 15.0 << 20.0;
        QTest::newRow("negative is drawn small") << -1 << 10 << 15.0 << 20.0;
    }

    // The text is measured in the bold button font of the type's size.
    void buttonSize()
    {
        QFETCH(int, sizeType);
        QFETCH(int, fontSize);
        QFETCH(qreal, margin);
        QFETCH(qreal, height);
        const QString text = QStringLiteral("Shortcut");
        // The width is measured as the holder is expected to measure it, so the comparison can be
        // exact.
        const qreal width = QFontMetricsF(ButtonTextMetrics::font(fontSize)).horizontalAdvance(text);
        QVERIFY(ButtonTextMetrics::font(fontSize).bold());
        QVERIFY(width > 0);

        QCOMPARE(Holder::buttonSizeForType(sizeType, text), QSizeF(width + margin, height));
        // Empty text gives the margin alone as the width.
        QCOMPARE(Holder::buttonSizeForType(sizeType, QString()), QSizeF(margin, height));
    }

    void largerTypesGiveWiderButtons()
    {
        const QString text = QStringLiteral("Reminder");
        // For the same text, each larger type must be wider.
        QVERIFY(Holder::buttonSizeForType(1, text).width() > Holder::buttonSizeForType(0, text).width());
        QVERIFY(Holder::buttonSizeForType(2, text).width() > Holder::buttonSizeForType(1, text).width());
    }

    void fontSizeForType_data()
    {
        QTest::addColumn<int>("sizeType");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("0") << 0 << 10;
        QTest::newRow("1") << 1 << 14;
        QTest::newRow("2") << 2 << 17;
        // Unlike buttonSizeForType, types outside 0 to 2 give a font size of 0 here.
        QTest::newRow("3") << 3 << 0;
        QTest::newRow("-1") << -1 << 0;
    }

    void fontSizeForType()
    {
        QFETCH(int, sizeType);
        QFETCH(int, fontSize);
        QCOMPARE(Holder::fontSizeForType(sizeType), fontSize);
    }
};

TALLOWFEN_TEST_MAIN(IOSMenuSettingsHolderTest)
#include "tst_iosmenusettingsholder.moc"
