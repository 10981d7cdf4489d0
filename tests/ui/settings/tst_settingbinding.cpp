/*
 * Tests SettingBinding, which ties a widget to a getter and setter pair on a settings object. The
 * widget shows the value at bind time, writes user edits through the setter, and follows changes
 * made to the setting elsewhere. Each test adds controls to a pane widget that init creates and
 * shows, so the controls can be visible and take keyboard focus. The tests cover check boxes, spin
 * boxes, combo boxes, sliders and line edits, an inverted setter, and a control or settings
 * instance going away first.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "ui/settings/SettingBinding.h"

#include <QCheckBox>
#include <QSlider>

class SettingBindingTest : public QObject
{
    Q_OBJECT

    AppFakes *m_fakes = nullptr;
    QWidget *m_pane = nullptr;

    static MSettings &settings() { return MSettings::instance(); }
    static IOSMenuSettingsHolder &holder() { return IOSMenuSettingsHolder::commonHolder(); }

    // Each control is parented to the pane, so deleting the pane in cleanup deletes it too. It is
    // shown and focused so that key clicks reach it.
    template<class Control> Control *add()
    {
        auto *control = new Control(m_pane);
        control->show();
        control->setFocus();
        return control;
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init()
    {
        m_fakes = new AppFakes;
        m_pane = new QWidget;
        m_pane->show();
    }

    void cleanup()
    {
        // The pane, with its bound controls, is deleted before the fakes.
        delete m_pane;
        delete m_fakes;
    }

    void aCheckBoxFollowsItsSettingBothWays()
    {
        auto *box = add<QCheckBox>();
        SettingBinding::bind(box, settings(), &MSettings::isInsertSpace, &MSettings::setIsInsertSpace);
        // At bind time the box takes the setting's current value, here true.
        QVERIFY(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QVERIFY(!settings().isInsertSpace());
        settings().setIsInsertSpace(true);
        QVERIFY(box->isChecked());
    }

    void aSwitchStoredInvertedReadsTheRightWayRound()
    {
        auto *clipsOn = add<QCheckBox>();
        // The getter reads the enabled sense while the setter stores the inverse, so unticking the
        // box gives on false and calls setIsClipActive(true).
        SettingBinding::bind(clipsOn, holder(), &IOSMenuSettingsHolder::clipsEnabled,
            [](IOSMenuSettingsHolder &h, bool on) { h.setIsClipActive(!on); });
        QVERIFY(clipsOn->isChecked());
        QTest::keyClick(clipsOn, Qt::Key_Space);
        QVERIFY(holder().isClipActive());
    }

    void aSpinBoxTakesEveryTypedValue()
    {
        auto *box = add<QSpinBox>();
        box->setRange(0, 65535);
        // With the range set first, the bound box shows the setting's current value of 100.
        SettingBinding::bind(box, settings(), &MSettings::noClipsManager, &MSettings::setNoClipsManager);
        QCOMPARE(box->value(), 100);
        // Selecting all first makes the typed digits replace 100 rather than add to it.
        box->selectAll();
        QTest::keyClicks(box, "25");
        QCOMPARE(settings().noClipsManager(), 25);
        settings().setNoClipsManager(7);
        QCOMPARE(box->value(), 7);
    }

    void aComboBoxGivesItsTextOrItsIndex()
    {
        auto *units = add<QComboBox>();
        units->addItems({ "Bytes", "KB", "MB" });
        // A string setting binds to the item text: Down from Bytes picks KB, and setting MB moves
        // the combo to index 2.
        SettingBinding::bind(units, settings(), &MSettings::clipsBytes, &MSettings::setClipsBytes);
        QTest::keyClick(units, Qt::Key_Down);
        QCOMPARE(settings().clipsBytes(), "KB");
        settings().setClipsBytes("MB");
        QCOMPARE(units->currentIndex(), 2);

        auto *size = add<QComboBox>();
        size->addItems({ "Small", "Medium", "Large" });
        // An int setting binds to the index instead: End picks index 2, and setting 1 selects
        // Medium.
        SettingBinding::bind(size, holder(), &IOSMenuSettingsHolder::buttonSizeType,
            &IOSMenuSettingsHolder::setButtonSizeType);
        QTest::keyClick(size, Qt::Key_End);
        QCOMPARE(holder().buttonSizeType(), 2);
        holder().setButtonSizeType(1);
        QCOMPARE(size->currentText(), "Medium");
    }

    void aSliderSpreadsAFractionOverItsRange()
    {
        auto *opacity = add<QSlider>();
        // The fraction is spread over the slider's range: 0.333 times 100 rounds to 33.
        opacity->setRange(0, 100);
        holder().setOpacity(0.333f);
        SettingBinding::bind(
            opacity, holder(), &IOSMenuSettingsHolder::opacity, &IOSMenuSettingsHolder::setOpacity);
        QCOMPARE(opacity->value(), 33);
        QCOMPARE(holder().opacity(), 0.333f); // showing it rounds nothing back into the setting
        // Home moves the slider to its minimum of 0, which is written back as 0.0.
        QTest::keyClick(opacity, Qt::Key_Home);
        QCOMPARE(holder().opacity(), 0.0f);
        holder().setOpacity(0.5f);
        QCOMPARE(opacity->value(), 50);
    }

    void aLineEditTakesItsText()
    {
        auto *edit = add<QLineEdit>();
        SettingBinding::bind(edit, settings(), &MSettings::clipsBytes, &MSettings::setClipsBytes);
        QTest::keyClicks(edit, "KB");
        QCOMPARE(settings().clipsBytes(), "KB");
        settings().setClipsBytes("MB");
        QCOMPARE(edit->text(), "MB");
    }

    void eitherSideMayGoFirst()
    {
        auto *box = add<QCheckBox>();
        SettingBinding::bind(box, settings(), &MSettings::isInsertSpace, &MSettings::setIsInsertSpace);
        // The box is deleted before the setting changes, so the binding must not touch a control
        // that is gone.
        delete box;
        settings().setIsInsertSpace(false);

        auto *other = add<QCheckBox>();
        SettingBinding::bind(other, settings(), &MSettings::isInsertSpace, &MSettings::setIsInsertSpace);
        // The earlier write stored false, so this box starts unticked. The space press ticks it,
        // and the value true must reach the instance made after resetForTesting.
        MSettings::resetForTesting();
        QTest::keyClick(other, Qt::Key_Space);
        QVERIFY(settings().isInsertSpace()); // a new instance, read from the store
    }
};

TALLOWFEN_TEST_MAIN(SettingBindingTest)
#include "tst_settingbinding.moc"
