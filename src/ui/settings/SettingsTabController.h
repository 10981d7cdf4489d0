#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class BackupService;
class Engine;
class FeatureSwitches;
class GeneralPane;
class QListWidget;
class QStackedWidget;

// The main window's Settings tab: a list of panes on one side and the pane of
// the selected row beside it. Made once with the main window.
//
// Putting a pane into its row: make the pane in installPanes(), one line,
// `setPane(PaneType::Sound, new SoundPane);`, with a third argument when the
// pane refreshes with reloadAllData(), or call setPane() on the controller from
// outside; setPaneWhenShown() puts a pane that is built when its row is first
// shown. A row without a pane shows an empty placeholder.
class SettingsTabController : public QWidget
{
    Q_OBJECT

public:
    // The rows of the pane list, in their order.
    enum class PaneType {
        General,
        HotKeys,
        Sound,
        Shortcuts,
        Clips,
        Notes,
        Scripts,
        Reminders,
        Advanced,
        Backup,
        SelectionPopup,
    };
    static constexpr int PaneCount = int(PaneType::SelectionPopup) + 1;
    // The pane list is as wide as its longest title, and never narrower than this.
    static constexpr int LeastListWidth = 150;
    // The row titles; fixed texts, not translated.
    static inline const std::array<QString, PaneCount> PaneTitles { QStringLiteral("General"),
        QStringLiteral("Hot Keys"), QStringLiteral("Sound"), QStringLiteral("Shortcuts"),
        QStringLiteral("Clips"), QStringLiteral("Notes"), QStringLiteral("Scripts"),
        QStringLiteral("Reminders"), QStringLiteral("Advanced"), QStringLiteral("Backup"),
        QStringLiteral("Selection Popup") };

    // Builds the tab and wakes it: puts the panes into their rows and observes the notifications it
    // answers. The engine records the hot keys; the Backup pane shows and runs `backups`, which run
    // whether the pane is ever built or not and outlive the tab.
    SettingsTabController(Engine &engine, BackupService &backups, QWidget *parent = nullptr);
    ~SettingsTabController() override;

    // Puts `pane` into the row in place of what it showed, which is deleted;
    // the controller owns the pane. `reload`, when given, refreshes the pane's
    // controls from the settings and runs with every reloadAllData(), in row order.
    void setPane(PaneType type, QWidget *pane, std::function<void()> reload = {});
    // The pane of the row, built now if it waited to be shown.
    QWidget *pane(PaneType type) const;
    // The features' on/off switches of the panes and the tabs, with the status menu's refresh entries.
    FeatureSwitches *featureSwitches() const { return m_featureSwitches; }

    // Shows the pane of the row; any other number (-1 for no selection) hides them all.
    void showSettingsWithType(int row);
    // Refreshes every pane's controls from the settings.
    void reloadAllData();
    // Colours the row titles for the palette's appearance: white on dark, black on light.
    void darkModeChanged();

    // Asks for the main window on this tab, with the keyboard in the pane list.
    void systemMenuPreference();

signals:
    // The Shortcuts pane refused the library file the user chose to import, for the reason given.
    void shortcutLibraryRefused(const QString &path, const QString &reason);
    // The main window is to show this tab.
    void shownRequested();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTableView();
    void installPanes();
    // Puts into the row a pane that `make` builds when the row is first shown or pane() asks for it;
    // `reload`, when given, refreshes it with every reloadAllData() once it is built.
    template<typename Pane>
    void setPaneWhenShown(PaneType type, std::function<Pane *()> make, void (Pane::*reload)() = nullptr);
    void observeNotifications();
    // Moves the focus to the first control of the shown pane; false when it has none.
    bool focusShownPane();

    QListWidget *m_tableView = nullptr;
    QStackedWidget *m_panes = nullptr;
    // Shown when no row is selected.
    QWidget *m_noPane = nullptr;
    std::array<std::function<void()>, PaneCount> m_reloads;
    Engine &m_engine;
    BackupService &m_backups;
    FeatureSwitches *m_featureSwitches = nullptr;
};
