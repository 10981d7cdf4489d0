#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;
class SegmentedControl;

// The Advanced pane: where the program keeps its files, with a button to
// show each folder in the file browser; three remembered storage-location
// choices; and the reset of all preferences.
class AdvancedPane : public QWidget
{
    Q_OBJECT

public:
    enum Location { GeneralLocation, ShortcutLocation, DataLocation };
    static constexpr int PathCount = 6;

    static inline const QString ResetTitle = QStringLiteral("Reset Preferences?");
    static inline const QString ResetText
        = QStringLiteral("Do not proceed unless you have backed up your script, shortcuts, notes, etc.");
    static inline const QString ResetButton = QStringLiteral("Reset");
    static inline const QString CancelButton = QStringLiteral("Cancel");

    explicit AdvancedPane(QWidget *parent = nullptr);

    // The folder's path, in a read-only field: a long path scrolls there instead of widening the window.
    QLineEdit *pathLabel(int row) const { return m_pathLabels[row]; }
    QPushButton *revealButton(int row) const { return m_revealButtons[row]; }
    SegmentedControl *locationControl(Location location) const { return m_locations[location]; }

    // Asks first; "Reset" removes the storages, the preferences, the shortcut
    // file and the script file, and empties what the program holds of them.
    void resetAlllPreferences();
    // The removal itself, without asking.
    static void resetAll();

private:
    void addPaths(class QGridLayout *grid);
    void addLocations(class QFormLayout *form);

    std::array<QLineEdit *, PathCount> m_pathLabels {};
    std::array<QPushButton *, PathCount> m_revealButtons {};
    std::array<SegmentedControl *, 3> m_locations {};
};
