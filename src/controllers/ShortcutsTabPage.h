#pragma once

#include "model/ShortcutTreeNode.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QRadioButton;
class QSortFilterProxyModel;
class ShortcutTreeModel;
class QSplitter;
class QTextEdit;

// The page of the main window's Shortcuts tab: the group list beside the
// shortcut list above the expansion editor. The main controller reaches the
// editor's fields through it.
class ShortcutsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit ShortcutsTabPage(QWidget *parent = nullptr);
    ~ShortcutsTabPage() override;

    // The shortcut tree and the proxy the tab's lists show it through; made on first use, so the shortcuts
    // are read only once the tab needs them.
    ShortcutTreeModel &model();
    QSortFilterProxyModel &proxy();

    // The side-by-side split (groups | shortcuts and editor) and the
    // top-and-bottom split (shortcuts over the editor).
    QSplitter *primary() const { return m_primary; }
    QSplitter *secondary() const { return m_secondary; }
    QWidget *leftView() const;
    QWidget *rightView() const;
    QWidget *topView() const;
    QWidget *bottomView() const;

    QLineEdit *replaceTextField() const { return m_replaceTextField; }
    QRadioButton *ptRadioBtn() const { return m_ptRadioBtn; }
    QRadioButton *rtfRadioBtn() const { return m_rtfRadioBtn; }
    QTextEdit *withRTFTextView() const { return m_withRTFTextView; }
    QTextEdit *withPlainTextView() const { return m_withPlainTextView; }

    // Puts a new shortcut at the end of the current group, the first group
    // of the shortcut tree. False, and nothing changes, when there is no group.
    bool insertShortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);

private:
    QWidget *makeEditor();

    QSplitter *m_primary;
    QSplitter *m_secondary;
    QLineEdit *m_replaceTextField = nullptr;
    QRadioButton *m_ptRadioBtn = nullptr;
    QRadioButton *m_rtfRadioBtn = nullptr;
    QTextEdit *m_withRTFTextView = nullptr;
    QTextEdit *m_withPlainTextView = nullptr;
    std::unique_ptr<ShortcutTreeModel> m_model;
    std::unique_ptr<QSortFilterProxyModel> m_proxy;
};
