#pragma once

#include "model/PlainOrStyledText.h"
#include "model/StringStorage.h"

#include <QObject>

class QAction;
class QMenu;

// Fills the status menu's Notes submenu: the way to the Notes tab, then one
// submenu per notes group with its named notes. A picked note is handed on
// for pasting (pasteRequested) with its styles; an item whose note has left
// its group since it was made does nothing. The menu is rebuilt at every opening.
class NotesSubmenuController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ManagerTitle = QStringLiteral("Manager...");

    explicit NotesSubmenuController(QObject *parent = nullptr);

    // Stays empty while notes are switched off.
    void fillNotesMenu(QMenu *menu);
    void pasteStringDescription(QAction *item);
    // Flips the notes switch.
    void enableDisableNotes();

signals:
    void pasteRequested(const PlainOrStyledText &text);
    // The main window is to show the Notes tab.
    void notesTabRequested();

private:
    void addNotes(QMenu *menu, const StringStorage &group);
};
