#pragma once

#include "model/ShortcutTreeNode.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QWidget>
#include <memory>

class AppTableController;
class FoldersController;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListView;
class QRadioButton;
class QSortFilterProxyModel;
class QSplitter;
class QStackedWidget;
class QTreeView;
class ShortcutFilterModel;
class ShortcutTreeModel;

// The page of the main window's Shortcuts tab: the group list beside the shortcut list above the panel of the
// selected group or shortcut. The page holds the widgets; FoldersController and AppTableController give them
// their behaviour. The main controller and the editor tools reach the fields through the accessors.
class ShortcutsTabPage : public QWidget
{
    Q_OBJECT

public:
    // Up to which size each view of the side-by-side and of the top-and-bottom split keeps its size while
    // the window changes; larger ones share the change.
    static constexpr int ListsKeptUpTo[2] = { 200, 282 };
    static constexpr int PanelsKeptUpTo[2] = { 199, 209 };

    explicit ShortcutsTabPage(QWidget *parent = nullptr);
    ~ShortcutsTabPage() override;

    // The shortcut tree and the filtering proxy both lists show it through.
    ShortcutTreeModel &model() const { return *m_model; }
    ShortcutFilterModel &filterModel() const { return *m_proxy; }
    QSortFilterProxyModel &proxy() const;

    FoldersController &folders() const { return *m_folders; }
    AppTableController &apps() const { return *m_apps; }

    // The side-by-side split (groups | shortcuts and panels) and the
    // top-and-bottom split (shortcuts over the panels).
    QSplitter *primary() const { return m_primary; }
    QSplitter *secondary() const { return m_secondary; }

    QListView *foldersTable() const { return m_foldersTable; }
    QListView *shortcutsTable() const { return m_shortcutsTable; }
    QAbstractButton *addGroupButton() const { return m_addGroupButton; }
    QAbstractButton *removeGroupButton() const { return m_removeGroupButton; }
    QAbstractButton *addShortcutButton() const { return m_addShortcutButton; }
    QAbstractButton *removeShortcutButton() const { return m_removeShortcutButton; }

    // The two panels, one shown at a time.
    QStackedWidget *panels() const { return m_panels; }
    QWidget *groupView() const { return m_groupView; }
    QWidget *shortcutView() const { return m_shortcutView; }

    // The group panel: name, application rule (button ids are the rules) and application list.
    QLineEdit *groupTxt() const { return m_groupTxt; }
    QButtonGroup *appStatusButtons() const { return m_appStatusButtons; }
    QTreeView *appTable() const { return m_appTable; }

    // The shortcut panel: abbreviation, plain or styled choice, the two expansion editors, label and
    // the insert-space box.
    QLineEdit *replaceTextField() const { return m_replaceTextField; }
    QRadioButton *ptRadioBtn() const { return m_ptRadioBtn; }
    QRadioButton *rtfRadioBtn() const { return m_rtfRadioBtn; }
    TextViewWithPlaceHolder *withRTFTextView() const { return m_withRTFTextView; }
    TextViewWithPlaceHolder *withPlainTextView() const { return m_withPlainTextView; }
    QLineEdit *nametxt() const { return m_nametxt; }
    QCheckBox *spaceafterexpansion() const { return m_spaceafterexpansion; }
    // The column of the abbreviation, the choice and the expansion editors, for tools added under them.
    QBoxLayout *editorLayout() const { return m_editorLayout; }
    // The row of the plain or styled choice, which ends in a stretch; tools may join it before that.
    QBoxLayout *choicesLayout() const { return m_choicesLayout; }

    // Puts a new shortcut into the selected group; see FoldersController.
    void insertShortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);
    // Inserts the text at the caret of the expansion editor in use: the styled one while its radio button
    // is on and the plain one's is off, else the plain one.
    void insertTextIntoTextView(const QString &text);

private:
    QWidget *makeGroupList();
    QWidget *makeShortcutList();
    QWidget *makeGroupPanel();
    QWidget *makeShortcutPanel();
    QWidget *makeEditor();
    static QAbstractButton *makeButton(const QString &objectName, const QString &accessibleName);

    std::unique_ptr<ShortcutTreeModel> m_model;
    std::unique_ptr<ShortcutFilterModel> m_proxy;
    QSplitter *m_primary;
    QSplitter *m_secondary;
    QListView *m_foldersTable = nullptr;
    QListView *m_shortcutsTable = nullptr;
    QAbstractButton *m_addGroupButton = nullptr;
    QAbstractButton *m_removeGroupButton = nullptr;
    QAbstractButton *m_addShortcutButton = nullptr;
    QAbstractButton *m_removeShortcutButton = nullptr;
    QStackedWidget *m_panels = nullptr;
    QWidget *m_groupView = nullptr;
    QWidget *m_shortcutView = nullptr;
    QLineEdit *m_groupTxt = nullptr;
    QButtonGroup *m_appStatusButtons = nullptr;
    QList<QRadioButton *> m_appStatusRadios;
    QTreeView *m_appTable = nullptr;
    QLineEdit *m_replaceTextField = nullptr;
    QRadioButton *m_ptRadioBtn = nullptr;
    QRadioButton *m_rtfRadioBtn = nullptr;
    QStackedWidget *m_expansionViews = nullptr;
    TextViewWithPlaceHolder *m_withRTFTextView = nullptr;
    TextViewWithPlaceHolder *m_withPlainTextView = nullptr;
    QBoxLayout *m_editorLayout = nullptr;
    QBoxLayout *m_choicesLayout = nullptr;
    QLineEdit *m_nametxt = nullptr;
    QCheckBox *m_spaceafterexpansion = nullptr;
    FoldersController *m_folders = nullptr;
    AppTableController *m_apps = nullptr;
};
