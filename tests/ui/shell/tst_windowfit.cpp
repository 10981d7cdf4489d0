/*
 * Opens the main window on every tab, on both shortcut editor modes and on every settings pane. It
 * then walks the widget tree and reports each control that breaks the fit rules. init builds fresh
 * fakes, an engine and a backup service for each test, and cleanup drops them in reverse order.
 * All optional features are switched on before any window is made, so that every tab has content.
 * checkFits first flushes pending layout work. It then compares the window with the size it had
 * right after show and gathers every misfit into one failure message.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/SettingsEngineEnvironment.h"
#include "model/IOSMenuSettingsHolder.h"
#include "ui/settings/SettingsTabController.h"
#include "ui/shell/MKMainController.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

// Every tab and settings pane fits the window at the size it opens with: the window keeps that size, no
// control reaches past the widgets that hold it or is narrower than its text needs, and no list is squeezed.
class WindowFitTest : public QObject
{
    Q_OBJECT

    static constexpr int LeastListExtent = 150;

    // These are recreated in init and released in cleanup, so no test sees another's engine or
    // settings.
    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<WindowBackups> m_backups;

    static bool isControl(const QWidget *widget)
    {
        // Labels count as controls here, so a label cut short by its layout is reported like any
        // other control.
        return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
            || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
            || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QTextEdit *>(widget)
            || qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QLabel *>(widget);
    }

    // Parts of a composite control (a list's scroll bars, a combo box's field, a tab bar's arrows) are laid
    // out by the control itself.
    static bool isPartOfAControl(const QWidget *widget, const QWidget *window)
    {
        // The walk covers holders up to, but not including, the window. Item views and text edits
        // derive from QAbstractScrollArea, so their viewports and scroll bars are skipped.
        for (const QWidget *holder = widget->parentWidget(); holder && holder != window;
             holder = holder->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea *>(holder) || qobject_cast<const QComboBox *>(holder)
                || qobject_cast<const QTabBar *>(holder) || qobject_cast<const QAbstractSpinBox *>(holder))
                return true;
        }
        return false;
    }

    // The first holder the widget reaches past, or null when every holder shows all of it.
    static const QWidget *clippingHolder(const QWidget *widget, const QWidget *window)
    {
        // The widget's origin is mapped into each holder in turn, and the window itself is also
        // checked before the walk stops. For example, a 100-wide button at x 250 in a 300-wide
        // holder ends at 350 and is returned.
        for (const QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
            if (!holder->rect().contains(QRect(widget->mapTo(holder, QPoint()), widget->size())))
                return holder;
            if (holder == window)
                break;
        }
        return nullptr;
    }

    static QString describe(const QWidget *widget)
    {
        // The accessible name is preferred and the object name is the fallback. The position is
        // taken relative to the top-level window, so that two misfits can be told apart.
        const QString text
            = widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
        return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
            .arg(widget->metaObject()->className(), text)
            .arg(widget->mapTo(widget->window(), QPoint()).x())
            .arg(widget->mapTo(widget->window(), QPoint()).y())
            .arg(widget->width())
            .arg(widget->height());
    }

    // What does not fit, one line per control.
    static QStringList misfits(const QWidget *window)
    {
        QStringList found;
        for (const QWidget *widget : window->findChildren<QWidget *>()) {
            // isVisibleTo(window) skips widgets on tabs and panes that are not showing, so each
            // test checks only what its current view displays.
            if (!widget->isVisibleTo(window) || !isControl(widget) || isPartOfAControl(widget, window))
                continue;
            if (const QWidget *holder = clippingHolder(widget, window))
                found << describe(widget) + QStringLiteral(" reaches past ") + describe(holder);
            const auto *label = qobject_cast<const QLabel *>(widget);
            // A word-wrapping label can legitimately be narrower than its single-line size hint,
            // so the text-width rule does not apply to it.
            const bool wraps = label && label->wordWrap();
            if (!wraps && widget->width() < widget->minimumSizeHint().width())
                found << describe(widget) + QStringLiteral(" is narrower than its text");
            const bool list = qobject_cast<const QAbstractItemView *>(widget);
            // Both sides count: a 400x120 list is squeezed because its height is under 150.
            if (list && std::min(widget->width(), widget->height()) < LeastListExtent)
                found << describe(widget) + QStringLiteral(" is squeezed");
        }
        return found;
    }

    static void settle()
    {
        // Applying one layout request can post more of them for nested layouts, so several rounds
        // are flushed before the remaining events are processed.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

    static void switchEverythingOn()
    {
        // Every feature is switched on so that the clips, notes, scripts and reminders tabs all
        // have their content to lay out.
        IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
        holder.setIsClipActive(true);
        holder.setIsNotesActive(true);
        holder.setIsScriptActive(true);
        holder.setIsReminderActive(true);
    }

    static void checkFits(const MKMainController &controller, const QSize &opened)
    {
        settle();
        // A window that grows to make room for its content fails here, even if nothing else is
        // reported.
        QCOMPARE(controller.size(), opened);
        const QStringList found = misfits(&controller);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        // Debug and info logging is silenced for the whole run.
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // The engine takes ownership of its environment through the unique_ptr.
        m_engine = std::make_unique<Engine>(std::make_unique<SettingsEngineEnvironment>());
        m_backups = std::make_unique<WindowBackups>();
        switchEverythingOn();
    }
    void cleanup()
    {
        // Objects are released in reverse order of creation, so nothing is dropped while something
        // made after it still exists.
        m_backups.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    void eachTabFits_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("shortcuts") << int(MKMainController::ShortcutsTab);
        QTest::newRow("clips") << int(MKMainController::ClipsTab);
        QTest::newRow("notes") << int(MKMainController::NotesTab);
        QTest::newRow("scripts") << int(MKMainController::ScriptsTab);
        QTest::newRow("reminders") << int(MKMainController::RemindersTab);
    }

    void eachTabFits()
    {
        QFETCH(int, tab);
        // The controller keeps references to the engine and the backup service, and both members
        // outlive it within the test.
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        const QSize opened = controller.size();
        // The size is recorded before the switch, so any growth caused by the chosen tab shows up
        // as a size change.
        controller.mainTabs()->setCurrentIndex(tab);
        checkFits(controller, opened);
    }

    // A styled shortcut shows the font toolbar over its editor, the widest row of the tab.
    void theShortcutEditorFits_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("plain") << "ptRadioBtn";
        QTest::newRow("styled") << "rtfRadioBtn";
    }

    void theShortcutEditorFits()
    {
        QFETCH(QString, choice);
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        const QSize opened = controller.size();
        // Inserting a new shortcut opens its editor, which holds the plain and styled radio
        // buttons.
        controller.shortcutsTab()->insertShortcutCreated(
            ShortcutTreeNode::nodeDataShortcut("fit", QString()));
        // The button is found by object name, and clicking it switches the editor to the mode
        // given by the data row.
        controller.findChild<QRadioButton *>(choice)->click();
        checkFits(controller, opened);
    }

    void eachSettingsPaneFits_data()
    {
        QTest::addColumn<int>("row");
        // There is one data row per pane, named by the pane's title.
        for (int row = 0; row < SettingsTabController::PaneCount; ++row)
            QTest::newRow(qPrintable(SettingsTabController::PaneTitles.at(row))) << row;
    }

    void eachSettingsPaneFits()
    {
        QFETCH(int, row);
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        const QSize opened = controller.size();
        controller.mainTabs()->setCurrentIndex(MKMainController::SettingsTab);
        // The row index is passed as the pane type.
        controller.settingsTab()->showSettingsWithType(row);
        checkFits(controller, opened);
    }
};

TALLOWFEN_TEST_MAIN(WindowFitTest)
#include "tst_windowfit.moc"
