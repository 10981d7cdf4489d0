#pragma once

#include <QObject>
#include <QString>

class Engine;
class QAction;
class QMenu;

// The status menu's Scripts submenu: the way to the Scripts tab, then one
// submenu per script type with its named scripts. A picked script runs in
// the background and the engine pastes what it prints into the application in
// front; nothing is erased and no sound plays. A script that cannot run here
// says so in an alert that names its language.
class ScriptsMenuController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ManagerTitle = QStringLiteral("Manager...");

    explicit ScriptsMenuController(Engine &engine, QObject *parent = nullptr);

    // Rebuilds the submenu; it stays empty while scripts are switched off.
    void fillScriptsMenu(QMenu *menu);
    // Runs the script that the item represents and pastes its output.
    void pasteStringDescription(QAction *item);
    // Shows the main window on its Scripts tab.
    void scriptManager();
    // Flips the scripts switch; whoever shows it follows the stored change.
    static void enableDisableScripts();

private:
    Engine &m_engine;
};
