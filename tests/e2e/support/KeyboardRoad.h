#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What a user without a mouse does with the program's windows: keys pressed
// until they take effect, and the alert that ends a run found by its window
// and dismissed with Return.
namespace KeyboardRoad {

bool keys(const QStringList &keys);
QString focusedWindow();
QString focusedWindowName();
// Presses the keys until the condition holds, a few times at most: a mnemonic finds nothing while
// its control is not shown yet.
bool pressUntil(const QStringList &pressed, const std::function<bool()> &condition);
// The Settings tab by its hot key, then its Backup row by its first letter.
bool showBackupPane();
QStringList visibleWindows();
// The alert that ends a run is a window of its own, not among those visible before: it gets the
// keyboard, Return dismisses it, and the keyboard goes back to the main window. Empty when that went
// so, else what went wrong.
QString dismissAlert(const QStringList &before, const QString &mainWindow);
// Waits for the window of that title, gives it the keyboard, types the path and presses Return.
bool typeIntoPanel(const QString &panelTitle, const QString &path);

} // namespace KeyboardRoad
