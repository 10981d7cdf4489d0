#pragma once

#include "model/ShortcutTreeNode.h"
#include "ui/storagetabs/TwoListTabController.h"

#include <memory>

class QPushButton;

// The Notes tab: the notes groups, the notes of the chosen group and a styled
// editor of the chosen note. Notes made elsewhere (from a clip, from the
// selection popup) go into the group chosen here.
class NotesTabController : public TwoListTabController
{
    Q_OBJECT

public:
    static inline const QString GroupTitle = QStringLiteral("Group");
    static inline const QString NoteTitle = QStringLiteral("Note");
    static inline const QString GroupsListName = QStringLiteral("Groups");
    static inline const QString NotesListName = QStringLiteral("Notes");
    static inline const QString PrimarySplitName = QStringLiteral("Notes SplitView");
    static inline const QString SecondarySplitName = QStringLiteral("Notes SubSplitView");
    static inline const QString ActionsTitle = QStringLiteral("Actions");
    static inline const QString CopyToShortcutsTitle = QStringLiteral("Copy to Shortcuts");
    static inline const QString DuplicateGroupText = QStringLiteral("Duplicate Group Name Cannot be used");

    NotesTabController(QWidget *page, StorageTabModels &models);
    ~NotesTabController() override;

    // Hands a shortcut with no abbreviation and the chosen note's text to the Shortcuts tab.
    void copyToShortcuts();

signals:
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);

protected:
    StorageItemPtr makeItem(const StringStorage &storage, const QString &text) override;
    void insertItem(StringStorage &storage, const StorageItemPtr &item) override;
    bool showItem(const StorageItemPtr &item) override;
    void writeItem(const StorageItemPtr &item) override;
    bool setItemName(StringStorage &storage, const StorageItemPtr &item, const QString &name) override;

private:
    QPushButton *m_exportNotes = nullptr;
};
