#pragma once

#include "model/ShortcutTreeNode.h"
#include "model/StringStorage.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class ClipSharing;
class ClipsTabPage;
class Engine;
class QLineEdit;
class QMenu;
class ShownClipsModel;

// Runs the Clips tab: lists the clip history (the newest clips up to the
// list limit of the settings, or the clips a search finds), edits the
// selected clip, removes it or moves it to the top on the program's keys,
// runs a script on it, copies it into the shortcuts or the notes, and
// shares it. The clip history is the first clippings storage; without one
// the list is empty and the operations do nothing.
class ClipboardsTabController : public QObject
{
    Q_OBJECT

public:
    static inline const QString CharsFormat = QStringLiteral("Chars: %1");
    static inline const QString ContextMenuTitle = QStringLiteral("Contextual Menu");
    static inline const QString DeleteTitle = QStringLiteral("Delete");
    static inline const QString NewClipTitle = QStringLiteral("New Clip");
    static inline const QString CopyToShortcutsTitle = QStringLiteral("Copy to Shortcuts");
    static inline const QString CopyToNotesTitle = QStringLiteral("Copy to Notes");
    static inline const QString ShareOnFacebookTitle = QStringLiteral("Share on Facebook");
    static inline const QString ShareOnTwitterTitle = QStringLiteral("Share on Twitter");
    static inline const QString ShareOnPastebinTitle = QStringLiteral("Share on Pastebin");
    static inline const QString NewNotesGroupName = QStringLiteral("Group");

    // The notes group the Notes tab has selected; null when it has none.
    using NotesGroupProvider = std::function<StringStoragePtr()>;

    // The engine runs the scripts on clips and writes the clipboard for sharing.
    ClipboardsTabController(ClipsTabPage &page, Engine &engine, QObject *parent = nullptr);
    ~ClipboardsTabController() override;

    // Fills the tab and starts following the clip history; later calls do nothing.
    void awake();
    bool isAwake() const { return m_awake; }

    QLineEdit *searchField() const;
    ShownClipsModel &shownClips() const { return *m_shown; }
    // The clip the editor shows; null when none.
    StorageItemPtr currentDescription() const { return m_current; }
    // The selected clip; null when none.
    StorageItemPtr selectedClip() const;
    ClipSharing &sharing() const { return *m_sharing; }
    void setNotesGroupProvider(NotesGroupProvider provider) { m_notesGroup = std::move(provider); }

    // The clip history: the first clippings storage; null when there is none.
    static StringStoragePtr clipStorage();

    // Saves the edited clip and shows the clip of the row.
    void selectClippingAtIndex(int row);
    void search(const QString &text);
    void copyToShortcuts();
    void copyToNotes();
    void shareOnTwitter();
    void shareOnFacebook();
    void shareOnPastebin();
    void runScript(const QString &name);
    void movetoTop();
    // Removes the selected clip when the clip table has the focus.
    void removeClip();
    // Takes the clip out of the clip history; its files stay.
    void deleteClip(const StorageItemPtr &clip);
    void createClip();
    // The list by the list limit again, the search dropped.
    void clipStorageUpdated();
    // At quit: the edited text is kept, the name and date as they were.
    void applicationWillTerminate();
    // The pop-up menu of the clip table at the row, as the table's right click opens it.
    std::unique_ptr<QMenu> contextMenuForRow(int row);

signals:
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);

private:
    void connectWidgets();
    void observeNotifications();
    void fillActionsMenu();
    void fillScriptsMenu();
    void followClipStorage();
    void selectedRowChanged();
    void showClip(const StorageItemPtr &clip);
    void clearEditor();
    // Writes the editor's text into the current clip when the user changed it; renamed and dated when asked.
    void saveEditedClip(bool renameAndDate);
    void showContextMenu(const QPoint &position);
    // The selected clip's plain text; absent without a selected clip.
    std::optional<QString> selectedPlainText() const;

    ClipsTabPage &m_page;
    ShownClipsModel *m_shown;
    ClipSharing *m_sharing;
    Engine &m_engine;
    NotesGroupProvider m_notesGroup;
    StorageItemPtr m_current;
    // The current clip's text could be read: only then may the editor's text replace it.
    bool m_currentReadable = false;
    bool m_awake = false;
};
