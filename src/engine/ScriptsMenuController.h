#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

// The status menu's Scripts submenu: the way to the Scripts tab, then one
// submenu per script type with its named scripts. A picked script runs in
// the background and what it prints is pasted into the application in front;
// nothing is erased and no sound plays. A script that cannot run here says so
// in an alert that names its language.
class ScriptsMenuController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ManagerTitle = QStringLiteral("Manager...");
    static inline const QString RefusedTitle = QStringLiteral("Scripts");
    static inline const QString RefusedButton = QStringLiteral("OK");

    static ScriptsMenuController &defaultController();

    // Rebuilds the submenu; it stays empty while scripts are switched off.
    void fillScriptsMenu(QMenu *menu);
    // Runs the script that the item represents and pastes its output.
    void pasteStringDescription(QAction *item);
    // Shows the main window on its Scripts tab.
    void scriptManager();
    // Flips the scripts switch and hands the new value (true meaning off) to scriptsSwitched.
    void enableDisableScripts();

    // Set by the shell: brings the switches of the settings and the Scripts item of the status menu in line.
    std::function<void(bool off)> scriptsSwitched;

private:
    ScriptsMenuController() = default;
};
