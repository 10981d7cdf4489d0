#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The program's icon in the tray with the status menu it pops up and the
// clip count kept beside it. The menu holds the feature entries (Shortcuts,
// Clips, Notes, Reminders and, while scripts are on, Scripts), then Open,
// About and Quit; each entry is found by its object name. A left click on the
// icon pops up the menu, a right click asks for the main window.
class StatusItemControl : public QObject
{
    Q_OBJECT

public:
    // The icon, and the black-and-white one shown while the program is switched off.
    static inline const QString StatusImageResource = QStringLiteral(":/images/tallowfenicon.png");
    static inline const QString OffStatusImageResource = QStringLiteral(":/images/bwtallowfenicon.png");
    static inline const QString CountFontFamily = QStringLiteral("Lucida Grande");
    static constexpr int CountFontPointSize = 14;
    // The item's length without the count, and what the count's width adds to it.
    static constexpr int IconLength = 20;
    static constexpr int CountMargin = 22;

    // The object names of the menu's entries.
    static inline const QString ShortcutsEntry = QStringLiteral("shortcutsMenuItem");
    static inline const QString ClipsEntry = QStringLiteral("clipsMenuItem");
    static inline const QString NotesEntry = QStringLiteral("notesMenuItem");
    static inline const QString RemindersEntry = QStringLiteral("remindersMenuItem");
    static inline const QString ScriptsEntry = QStringLiteral("scriptsMenuItem");
    static inline const QString OpenEntry = QStringLiteral("openAction");
    static inline const QString AboutEntry = QStringLiteral("aboutAction");
    static inline const QString QuitEntry = QStringLiteral("quitAction");

    explicit StatusItemControl(QObject *parent = nullptr);
    ~StatusItemControl() override;

    QMenu *menu() const { return m_menu.get(); }
    QMenu *clipsMenu() const { return m_clipsMenu; }
    QMenu *notesMenu() const { return m_notesMenu; }
    // The Scripts submenu while scripts are switched on, else null.
    QMenu *scriptsMenu() const { return m_scriptsMenu; }

    // Puts the icon into the tray, when the desktop has one; a second call changes nothing.
    void show();

    // Show or hide a feature's entry after its switch changed.
    void setShortcutsMenuStatus();
    void setClipsMenuStatus();
    void setNotesMenuStatus();
    void setScriptsMenuStatus();
    void setRemindersMenuStatus();
    // The entries' titles in the current language.
    void reloadLocalization();

    // Shows the count text beside the icon (empty until the next count); removing it gives the item back
    // its icon's length.
    void addClipTextView();
    void removeClipTextView();
    void setClipTextShown(bool shown) { shown ? addClipTextView() : removeClipTextView(); }
    bool isClipTextShown() const { return m_clipTextShown; }
    // The length of the newest clip: the text is kept while the count is shown, and the item's length
    // follows the text's width in the count font either way.
    void setClipCount(const QString &count);
    const QString &clipCount() const { return m_clipCount; }
    int length() const { return m_length; }

    // Replaces the icon's picture (one of the two resources above).
    void setStatusImage(const QPixmap &image);
    const QPixmap &statusImage() const { return m_statusImage; }

signals:
    // The icon was right-clicked, or Open was chosen.
    void windowRequested();
    void aboutRequested();

private:
    QAction *addFeatureMenu(QMenu *submenu, const QString &name);

    std::unique_ptr<QMenu> m_menu;
    QAction *m_snippetsIconMenu = nullptr;
    QAction *m_clipsMenuItem = nullptr;
    QAction *m_notesMenuItem = nullptr;
    QAction *m_reminderMenu = nullptr;
    QMenu *m_clipsMenu = nullptr;
    QMenu *m_notesMenu = nullptr;
    QMenu *m_scriptsMenu = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QPixmap m_statusImage;
    bool m_clipTextShown = false;
    QString m_clipCount;
    int m_length = IconLength;
};
