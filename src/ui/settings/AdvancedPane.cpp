/*
 * Builds the Advanced settings pane from two static tables. PathRows gives each file location a
 * title, a path getter and whether that path is a folder. LocationRows maps each local or cloud
 * choice to a getter and setter on the shared IOSMenuSettingsHolder. Path rows show the path in a
 * read-only field beside a Show button that opens the folder through the platform Workspace.
 * Location controls read the holder once at construction and write to it on each click. The reset
 * button asks through a critical alert and runs resetAll only for the first button.
 */
#include "AdvancedPane.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "platform/Alerts.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "ui/widgets/SegmentedControl.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct PathRow
{
    const char *title;
    QString (*path)();
    // The folder shown by the row's button: the one holding the path, or the path itself.
    bool isFolder;
};

// Row order fixes the indices that callers pass to pathLabel and revealButton. The three storage
// rows all point at the same storages folder.
const std::array<PathRow, AdvancedPane::PathCount> PathRows { {
    { QT_TRANSLATE_NOOP("AdvancedPane", "Preferences"), &Path::TallowfenPreferencesPath, false },
    { QT_TRANSLATE_NOOP("AdvancedPane", "Shortcuts"), &Path::shortcutPath, false },
    { QT_TRANSLATE_NOOP("AdvancedPane", "Clips"), &StorageRegistry::storagesPath, true },
    { QT_TRANSLATE_NOOP("AdvancedPane", "Notes"), &StorageRegistry::storagesPath, true },
    { QT_TRANSLATE_NOOP("AdvancedPane", "Scripts"), &StorageRegistry::storagesPath, true },
    { QT_TRANSLATE_NOOP("AdvancedPane", "Earlier dictionary"), &Path::ZimroPath, false },
} };

using Holder = IOSMenuSettingsHolder;

struct LocationRow
{
    const char *title;
    bool (Holder::*get)() const;
    void (Holder::*set)(bool);
};

const std::array<LocationRow, 3> LocationRows { {
    { QT_TRANSLATE_NOOP("AdvancedPane", "General settings"), &Holder::GeneralLocCloud,
        &Holder::setGeneralLocCloud },
    { QT_TRANSLATE_NOOP("AdvancedPane", "Shortcuts"), &Holder::ShortCutLocCloud,
        &Holder::setShortCutLocCloud },
    { QT_TRANSLATE_NOOP("AdvancedPane", "Clips, notes and scripts"), &Holder::StringLocCloud,
        &Holder::setStringLocCloud },
} };

void reveal(const PathRow &row)
{
    const QString path = row.path();
    // A file path opens its parent folder, so a file at /a/b/c opens /a/b.
    const QString folder = row.isFolder ? path : QFileInfo(path).absolutePath();
    Platform::get<Workspace>().openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

AdvancedPane::AdvancedPane(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    addPaths(grid);
    layout->addLayout(grid);
    auto *form = new QFormLayout;
    addLocations(form);
    layout->addLayout(form);
    auto *resetButton = new QPushButton(tr("Reset Preferences..."));
    resetButton->setObjectName(QStringLiteral("resetButton"));
    resetButton->setAccessibleName(tr("Reset Preferences"));
    connect(resetButton, &QPushButton::clicked, this, &AdvancedPane::resetAlllPreferences);
    layout->addWidget(resetButton, 0, Qt::AlignLeft);
    layout->addStretch();
}

void AdvancedPane::addPaths(QGridLayout *grid)
{
    for (int row = 0; row < PathCount; ++row) {
        const QString title = tr(PathRows[row].title);
        auto *label = new QLineEdit(PathRows[row].path());
        label->setReadOnly(true);
        // Cursor position 0 keeps the start of a long path in view inside the field.
        label->setCursorPosition(0);
        label->setAccessibleName(title);
        auto *button = new QPushButton(tr("Show"));
        button->setAccessibleName(tr("Show the folder of %1").arg(title));
        // The lambda captures the index, not the path, so the table entry is read and the path is
        // recomputed at each click.
        connect(button, &QPushButton::clicked, this, [row] { reveal(PathRows[row]); });
        grid->addWidget(new QLabel(title), row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(button, row, 2);
        m_pathLabels[row] = label;
        m_revealButtons[row] = button;
    }
}

void AdvancedPane::addLocations(QFormLayout *form)
{
    const QStringList segments = { tr("This computer"), tr("Cloud") };
    // The table order matches the Location enum, because locationControl indexes m_locations by
    // it.
    for (int location = 0; location < int(LocationRows.size()); ++location) {
        const LocationRow &row = LocationRows[location];
        auto *control = new SegmentedControl(tr(row.title), segments);
        // Segment 1 is Cloud. A true getter selects it, and a click on segment 1 stores true
        // through the matching setter.
        control->setSelectedSegment((IOSMenuSettingsHolder::commonHolder().*row.get)() ? 1 : 0);
        connect(control, &SegmentedControl::segmentClicked, this,
            [set = row.set](int segment) { (IOSMenuSettingsHolder::commonHolder().*set)(segment == 1); });
        form->addRow(tr(row.title), control);
        m_locations[location] = control;
    }
}

void AdvancedPane::resetAlllPreferences()
{
    Alert alert { ResetTitle, ResetText, { ResetButton, CancelButton } };
    alert.sign = Alert::Sign::Critical;
    // Button 0 is ResetButton in the alert's list. Cancel, or any other answer, does nothing.
    Platform::get<Alerts>().show(alert, [](int button) {
        if (button == 0)
            resetAll();
    });
}

void AdvancedPane::resetAll()
{
    // The storage list is emptied and written out before its folder goes, so
    // no write of the old list still under way can bring the folder back.
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    registry.setStorages({});
    registry.flush();
    QDir(StorageRegistry::storagesPath()).removeRecursively();
    // The three files are removed outright. QFile::remove reports a missing file by returning
    // false, and that result is not checked here.
    QFile::remove(Path::TallowfenPreferencesPath());
    QFile::remove(Path::shortcutPath());
    QFile::remove(Path::scriptPath());
    // What the program holds goes too, or it would write it all back at quit.
    MDict::instance().setMyShortcuts(ShortcutNodeList {});
    Platform::get<UserDefaults>().reload();
}
