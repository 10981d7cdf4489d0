#include "KeyboardRoad.h"

#include "DesktopTools.h"

namespace {

// A run over the network on a busy machine.
constexpr int SheetTimeoutMs = 60'000;

QString windowNames(const QStringList &windows)
{
    QStringList names;
    for (const QString &window : windows)
        names << window + " "
                + QString::fromUtf8(DesktopTools::xdotool({ "getwindowname", window }).output).trimmed();
    return names.join(", ");
}

} // namespace

bool KeyboardRoad::keys(const QStringList &keys)
{
    return DesktopTools::xdotool(QStringList { "key" } + keys).ok();
}

QString KeyboardRoad::focusedWindow()
{
    return QString::fromUtf8(DesktopTools::xdotool({ "getwindowfocus" }).output).trimmed();
}

QString KeyboardRoad::focusedWindowName()
{
    return QString::fromUtf8(DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output).trimmed();
}

bool KeyboardRoad::pressUntil(const QStringList &pressed, const std::function<bool()> &condition)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!keys(pressed))
            return false;
        if (DesktopTools::waitFor(condition, 3'000))
            return true;
    }
    return false;
}

bool KeyboardRoad::showBackupPane()
{
    return pressUntil({ "ctrl+alt+6" }, [] { return focusedWindowName() == "Tallowfen"; }) && keys({ "b" });
}

QStringList KeyboardRoad::visibleWindows()
{
    return QString::fromUtf8(DesktopTools::xdotool({ "search", "--onlyvisible", "--class", "." }).output)
        .split('\n', Qt::SkipEmptyParts);
}

QString KeyboardRoad::dismissAlert(const QStringList &before, const QString &mainWindow)
{
    // A run's progress sheet, named after its run ("Restoring from Google Drive..."), is new too: it
    // closes by itself just before the run's alert comes, and taken for the alert it left that open.
    const auto sheetShown = [] {
        return DesktopTools::xdotool({ "search", "--onlyvisible", "--name", "\\.\\.\\.$" }).ok();
    };
    if (!DesktopTools::waitFor([&] { return !sheetShown(); }, SheetTimeoutMs))
        return "a progress sheet stays among " + windowNames(visibleWindows());
    // The sheet may not have shown yet when the run is still starting, so the alert may be a whole run away.
    QString alert;
    const bool shown = DesktopTools::waitFor(
        [&] {
            for (const QString &window : visibleWindows())
                if (!before.contains(window))
                    alert = window;
            return !alert.isEmpty();
        },
        SheetTimeoutMs);
    if (!shown)
        return "no alert among " + windowNames(visibleWindows());
    if (!pressUntil({ "Return" }, [&] {
            DesktopTools::xdotool({ "windowfocus", "--sync", alert });
            return !visibleWindows().contains(alert);
        }))
        return "the alert stays: " + windowNames(visibleWindows()) + "; focus: " + focusedWindowName();
    // Without a window manager nobody hands the keyboard back to the main window.
    if (!DesktopTools::xdotool({ "windowfocus", "--sync", mainWindow }).ok())
        return "the main window did not get the keyboard back";
    return {};
}

bool KeyboardRoad::typeIntoPanel(const QString &panelTitle, const QString &path)
{
    return DesktopTools::xdotool({ "search", "--sync", "--onlyvisible", "--name", "^" + panelTitle + "$",
                                     "windowfocus", "--sync" })
               .ok()
        && DesktopTools::xdotool({ "type", "--delay", "20", path }).ok() && keys({ "Return" })
        && DesktopTools::waitFor([&] { return focusedWindowName() != panelTitle; });
}
