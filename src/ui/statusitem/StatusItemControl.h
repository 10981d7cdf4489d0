#pragma once

#include "ui/statusitem/StatusViewDelegate.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>

class QAction;
class QFont;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class PerchStatusItem;
class QWidget;
class StatusView;

// The program's status item: its icon with the status menu it pops up and
// the clip count kept beside it. The menu holds the feature entries
// (Shortcuts, Clips, Notes, Reminders and, while scripts are on, Scripts),
// then On/Off, Preferences, Open, Suggestions, About and Quit; each entry is found by its
// object name. The feature entries and the count follow the switches and
// the settings wherever they are changed. A left
// click on the icon pops up the menu at the pointer, a right click asks for
// the main window.
//
// Where the desktop has a tray the icon lives there, with the count drawn on
// it and told in its tooltip. Elsewhere the item is a small window of its own
// at the top right of the primary screen, which never takes the focus: the
// icon, the count text beside it, and the drop target for text over both. A
// program started at login often comes before the panel: the item moves into
// the tray when one announces itself.
class StatusItemControl : public QObject, public StatusViewDelegate
{
    Q_OBJECT

public:
    static inline const QString StatusWindowTitle = QStringLiteral("Tallowfen Status");
    static inline const QString CountToolTip = QStringLiteral("%1 characters");
    static inline const QString PlainToolTip = QStringLiteral("Tallowfen");
    static inline const QString DropAlertTitle = QStringLiteral("Clips");
    static inline const QString ClipAddedText = QStringLiteral("Text is successfully added to clip section");
    static inline const QString ClipsOffText
        = QStringLiteral("Please turn ON the clips to copy the text into clip section");

    // The icon, and the black-and-white one shown while the program is switched off.
    static inline const QString StatusImageResource = QStringLiteral(":/images/tallowfenicon.png");
    static inline const QString OffStatusImageResource = QStringLiteral(":/images/bwtallowfenicon.png");
    static inline const QString CountFontFamily = QStringLiteral("Lucida Grande");
    // In pixels, as every size of the item.
    static constexpr int CountFontSize = 14;
    // The item's length without the count, and what the count's width adds to it.
    static constexpr int IconLength = 20;
    static constexpr int CountMargin = 22;
    static constexpr int ItemHeight = 22;
    static constexpr QRect CountFrame { 16, 3, 50, 15 };

    // The object names of the menu's entries.
    static inline const QString ShortcutsEntry = QStringLiteral("shortcutsMenuItem");
    static inline const QString ClipsEntry = QStringLiteral("clipsMenuItem");
    static inline const QString NotesEntry = QStringLiteral("notesMenuItem");
    static inline const QString RemindersEntry = QStringLiteral("remindersMenuItem");
    static inline const QString ScriptsEntry = QStringLiteral("scriptsMenuItem");
    static inline const QString OnOffEntry = QStringLiteral("onOffAction");
    static inline const QString PreferencesEntry = QStringLiteral("preferencesAction");
    static inline const QString OpenEntry = QStringLiteral("openAction");
    static inline const QString SuggestionsEntry = QStringLiteral("suggestionsAction");
    static inline const QString AboutEntry = QStringLiteral("aboutAction");
    static inline const QString QuitEntry = QStringLiteral("quitAction");
    // The on/off entry's titles.
    static inline const QString OnTitle = QStringLiteral("Tallowfen On");
    static inline const QString OffTitle = QStringLiteral("Tallowfen Off");

    explicit StatusItemControl(QObject *parent = nullptr);
    ~StatusItemControl() override;

    QMenu *menu() const { return m_menu.get(); }
    QMenu *clipsMenu() const { return m_clipsMenu; }
    QMenu *notesMenu() const { return m_notesMenu; }

    // Puts the icon into the tray when the desktop has one, else shows the status window until a tray
    // comes; a second call changes nothing.
    void show();
    // Keeps the status window even where a tray exists (the command line asks for it); call before show().
    void setKeepsWindow(bool keeps) { m_keepsWindow = keeps; }

    // The status window with the item's views; shown only while the icon is not in a tray.
    QWidget *parentView() const { return m_parentView.get(); }
    // What the item takes when text is dropped on it, and what it does with it.
    PerchStatusItem &perchItem() const { return *m_perchItem; }
    // The font the count is written and measured in.
    static QFont countFont();

    void leftMouseDownWithCommand(bool withCommand) override;
    void rightMouseDown() override;

    // The drop handler: tells whether dropped text became a clip.
    static void alertDropResult(
        PerchStatusItem &item, const QString &type, const QVariant &propertyList, bool clipAdded);

    // Show or hide a feature's entry as its switch stands.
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
    bool isClipTextShown() const { return m_clipTextView; }
    // The length of the newest clip: the text is kept while the count is shown, and the item's length
    // follows the text's width in the count font either way.
    void setClipCount(const QString &count);
    const QString &clipCount() const { return m_clipCount; }
    int length() const { return m_length; }

    // Replaces the icon's picture (one of the two resources above).
    void setStatusImage(const QPixmap &image);
    const QPixmap &statusImage() const { return m_statusImage; }

    // Expansion on or off, as the on/off entry shows it and with the icon to match; tells
    // expansionSwitched. Nothing is stored: the next start runs with expansion on.
    void systemMenuStart(bool on);

signals:
    // The icon was right-clicked, or Open was chosen.
    void windowRequested();
    void aboutRequested();
    // The user wants to write a suggestion or a bug report.
    void suggestionsRequested();
    // Preferences was chosen.
    void preferencesRequested();
    // The on/off entry switched expansion on or off.
    void expansionSwitched(bool on);
    // The Scripts submenu is about to open, emptied: whoever knows the scripts fills it.
    void scriptsMenuAboutToShow(QMenu *menu);

private:
    QAction *addFeatureMenu(QMenu *submenu, const QString &name);
    void addSwitchEntries();
    void followSettings();
    void buildItemView();
    void setLength(int length);
    void moveIntoTray();
    void updateTrayIcon();

    std::unique_ptr<QMenu> m_menu;
    QAction *m_snippetsIconMenu = nullptr;
    QAction *m_clipsMenuItem = nullptr;
    QAction *m_notesMenuItem = nullptr;
    QAction *m_reminderMenu = nullptr;
    QAction *m_onOffItem = nullptr;
    QMenu *m_clipsMenu = nullptr;
    QMenu *m_notesMenu = nullptr;
    QMenu *m_scriptsMenu = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QPixmap m_statusImage;
    std::unique_ptr<QWidget> m_parentView;
    std::unique_ptr<PerchStatusItem> m_perchItem;
    StatusView *m_statusView = nullptr;
    QLabel *m_clipTextView = nullptr;
    QString m_clipCount;
    int m_length = IconLength;
    bool m_keepsWindow = false;
};
