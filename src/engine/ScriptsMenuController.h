#pragma once

#include <QObject>
#include <QString>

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
    // Flips the scripts switch and tells its new value (true meaning off) by scriptsSwitched.
    void enableDisableScripts();

signals:
    // The scripts switch was flipped here; the settings and the status menu bring their entries in line.
    void scriptsSwitched(bool off);

private:
    ScriptsMenuController() = default;
};
