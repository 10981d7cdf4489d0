#pragma once

#include "model/StringStorage.h"
#include "ui/widgets/FeatureSwitches.h"

#include <QObject>
#include <QString>

class FeatureGate;
class QLineEdit;
class QListView;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;
class StorageTabModels;

// A tab over the storages of one type that hold named items (the notes groups
// with their notes, the script types with their scripts): the storage list on
// the left; on the right the item list above the editor of the chosen item;
// a panel that names the storage or the item last clicked. The lists are
// shown through the tab's models, which read the storages only once the tab
// is first woken (shown, or asked for a new item).
//
// The edited text reaches its item when another item is chosen, when the
// editor loses the focus (so a note or script just written is what its name
// pastes in another window) and at quit, and only when the editor was
// changed: an editor that could not read its item's file is never written
// back over it.
class TwoListTabController : public QObject
{
    Q_OBJECT

public:
    // The texts that tell the two kinds of tab apart.
    struct Texts
    {
        QString storageTitle; // the type's name for a storage: "Group", "Type"
        QString itemTitle; // "Note", "Script"
        QString storagesListName; // accessible names of the two lists
        QString itemsListName;
        QString primarySplitName; // the splitters' object names
        QString secondarySplitName;
        QString alertTitle; // the title of the tab's alerts
        QString duplicateStorageText;
    };

    // Up to these sizes the views of the two splitters keep theirs when the tab is resized: the storage
    // list and the item side across, the item list and the editor down.
    static constexpr int PrimaryKeptUpTo[2] = { 206, 290 };
    static constexpr int SecondaryKeptUpTo[2] = { 199, 207 };

    // The page puts primary() into its layout. The add and remove buttons act only while the feature is on.
    TwoListTabController(
        QWidget *page, StorageTabModels &models, const Texts &texts, FeatureSwitches::Feature feature);
    ~TwoListTabController() override;

    // Fills the lists and shows the first item of the first storage; later calls change nothing.
    void wake();
    bool isAwake() const { return m_awake; }

    QSplitter *primary() const { return m_primary; }
    QSplitter *secondary() const { return m_secondary; }

    // The storage chosen in the storage list; null without one.
    StringStoragePtr selectedStorage() const;
    // The item the editor shows; null without one.
    const StorageItemPtr &currentDescription() const { return m_current; }

    // While the feature is on: a new storage named after the type's title
    // (made unique by the registry), or the chosen one leaves the registry
    // (its folder stays).
    void addStorage();
    void removeStorage();
    // While the feature is on and a storage is chosen: a new unnamed item at
    // its top, chosen for editing. In every case the window shows the tab;
    // with the feature off the item list takes the focus, where keys typed
    // next change nothing.
    void addItem();
    // As addItem(), with the text and named after its start, whether the feature is on or not: text
    // handed over from elsewhere. A name the storage holds already gives its alert.
    void addItemWithText(const QString &text);
    // While the feature is on: the current item leaves its storage (its files stay).
    void removeItem();
    // Saves the edited item and shows the item at the row of the item list; a row outside does nothing.
    void selectItemAtIndex(int row);
    // Writes the edited text into the current item, when it was changed.
    void saveCurrent();
    void showStoragePanel();
    void showItemPanel();

signals:
    // The main window is to show this tab.
    void showRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Puts the item's editing area below the item list; the editor is the text view in it.
    void setEditorArea(QWidget *area, QTextEdit *editor);
    QTextEdit *editor() const { return m_editor; }
    QListView *itemsTable() const { return m_itemsTable; }
    QVBoxLayout *itemPanelLayout() const { return m_itemPanelLayout; }
    const Texts &texts() const { return m_texts; }

    bool featureEnabled() const;
    // A new item of the text in the storage's folder, not yet inserted; without text its name is empty.
    virtual StorageItemPtr makeItem(const StringStorage &storage, const QString &text) = 0;
    // Inserts it at the top by the storage's rule for this kind of item.
    virtual void insertItem(StringStorage &storage, const StorageItemPtr &item) = 0;
    // Shows the item's text in the editor; false when its file could not be read.
    virtual bool showItem(const StorageItemPtr &item) = 0;
    // Writes the editor's text into the item, with the modification date now.
    virtual void writeItem(const StorageItemPtr &item) = 0;
    // Renames the item of the storage unless another item there has that name (then the storage alerts);
    // true when renamed.
    virtual bool setItemName(StringStorage &storage, const StorageItemPtr &item, const QString &name) = 0;

private:
    void insertNewItem(const QString &text, bool allowed);
    using Action = void (TwoListTabController::*)();
    struct ListSide
    {
        QString listName;
        QString title;
        // The object names of the list and of its add and remove buttons.
        QString listObject;
        QString addObject;
        QString removeObject;
        QListView **list;
        QPushButton **add;
        QPushButton **remove;
        Action onAdd;
        Action onRemove;
        Action onClick;
    };

    QVBoxLayout *makeListSide(const ListSide &side);
    QWidget *makeStoragesSide();
    QWidget *makeItemsSide();
    QWidget *makePanels();
    void storageChosen(int row);
    void renameStorage();
    void renameItem();
    void showNoItem();
    int sourceRow(int viewRow) const;
    // Whether the edited text may be written into the current item.
    bool editorHoldsChanges() const;
    void markEditorSaved();
    void selectRow(int row);

    StorageTabModels &m_models;
    Texts m_texts;
    FeatureGate *m_gate;
    bool m_awake = false;
    QSplitter *m_primary = nullptr;
    QSplitter *m_secondary = nullptr;
    QListView *m_storagesTable = nullptr;
    QListView *m_itemsTable = nullptr;
    QPushButton *m_addStorage = nullptr;
    QPushButton *m_removeStorage = nullptr;
    QPushButton *m_addItem = nullptr;
    QPushButton *m_removeItem = nullptr;
    QStackedWidget *m_panels = nullptr;
    QLineEdit *m_storageTitle = nullptr;
    QLineEdit *m_itemTitle = nullptr;
    QVBoxLayout *m_itemPanelLayout = nullptr;
    QTextEdit *m_editor = nullptr;
    StorageItemPtr m_current;
    // False while the editor shows an item whose file could not be read.
    bool m_editorReadable = false;
};
