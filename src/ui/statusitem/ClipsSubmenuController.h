#pragma once

#include "model/PlainOrStyledText.h"
#include "model/StringStorage.h"
#include "ui/widgets/ShortcutMenuTitle.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <functional>

class MenuTitleStyle;
class QAction;
class QMenu;

// Fills the status menu's Clips submenu with the newest clips and a few
// entries that manage them, and the clips list that pops up at the screen
// edge. A picked clip is handed on for pasting (pasteRequested); with Super
// held it is removed from the history instead, with Alt it is pasted without
// styles. An item whose clip has left the history since it was made does
// nothing. The menus are rebuilt at every opening.
class ClipsSubmenuController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ManagerTitle = QStringLiteral("Manager...");
    static inline const QString DeleteAllTitle = QStringLiteral("Delete all");
    static inline const QString SearchTitle = QStringLiteral("Search...");
    static inline const QString HistoryTitle = QStringLiteral("Clips History");
    // What a clip of the Clips submenu does when picked with a key held.
    static inline const QString PickToolTip
        = QStringLiteral("Shift-click or Alt-click pastes without styles; Super-click deletes the clip");
    // A clip's title holds at most this many characters of code and text.
    static constexpr qsizetype TitleLength = ShortcutMenuTitle::Limit;
    static inline const QColor CodeColor = Qt::black;
    static inline const QColor TextColor = Qt::gray;

    using Modifiers = std::function<Qt::KeyboardModifiers()>;

    explicit ClipsSubmenuController(QObject *parent = nullptr);

    void fillClipsMenu(QMenu *menu);
    // The screen-edge list: the clips alone, also while clips are switched off.
    void fillClipsMenuForStatusBar(QMenu *menu);
    // A clip's title in its two parts: its code, drawn in CodeColor, and a
    // space with the text, drawn in TextColor (lighter colours in a dark
    // palette); made one line, at most TitleLength characters besides the space.
    static QStringList atrStringWithShortcut(const QString &code, const QString &text);

    void pasteStringDescription(QAction *item);
    void statusBarMenuPasteStringDescription(QAction *item);
    void deleteAllClips();
    // Flips the clips switch.
    void enableDisableClips();

    // Where the held modifier keys are read at a pick; the keyboard's by default.
    void setModifiers(Modifiers modifiers) { m_modifiers = std::move(modifiers); }

signals:
    void pasteRequested(const PlainOrStyledText &text);
    // The main window is to show the Clips tab, with the search field focused for clipsSearchRequested.
    void clipsTabRequested();
    void clipsSearchRequested();
    // The history was emptied here: the clip count beside the status icon is cleared.
    void clipsDeleted();

private:
    // Adds the first count clips that have names, titles cut to length, each picked through pick.
    void addClips(QMenu *menu, int count, int length, void (ClipsSubmenuController::*pick)(QAction *));
    // The clip an item stands for, while the history still holds it; else null.
    static StorageItemPtr heldClip(const QAction *item);

    Modifiers m_modifiers;
    MenuTitleStyle *m_style;
};
