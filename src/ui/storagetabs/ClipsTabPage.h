#pragma once

#include <QWidget>

class ClipboardsTabController;
class Engine;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class StorageTabModels;
class TextViewWithPlaceHolder;

// The page of the main window's Clips tab, which shows the clip history: a
// search field over the clip table on the left; on the right the selected
// clip's editor, its length, the clipboard types it came with, and the
// Actions and Run Script buttons. Its controller wakes when the page is first shown.
class ClipsTabPage : public QWidget
{
    Q_OBJECT

public:
    static inline const QString SplitName = QStringLiteral("Clips SplitView");
    static constexpr int LeftMinimumWidth = 231;
    static constexpr int RightMinimumWidth = 274;

    explicit ClipsTabPage(Engine &engine, QWidget *parent = nullptr);
    ~ClipsTabPage() override;

    StorageTabModels &models() const { return *m_models; }
    ClipboardsTabController &controller() const { return *m_controller; }

    QSplitter *primary() const { return m_primary; }
    QLineEdit *searchField() const { return m_searchField; }
    QTableView *clippingsTable() const { return m_clippingsTable; }
    TextViewWithPlaceHolder *clippingText() const { return m_clippingText; }
    QLabel *txtClipCount() const { return m_txtClipCount; }
    QPlainTextEdit *typesText() const { return m_typesText; }
    QPushButton *exportClips() const { return m_exportClips; }
    QPushButton *scriptClips() const { return m_scriptClips; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeListSide();
    QWidget *makeClipSide();

    StorageTabModels *m_models;
    QSplitter *m_primary = nullptr;
    QLineEdit *m_searchField = nullptr;
    QTableView *m_clippingsTable = nullptr;
    TextViewWithPlaceHolder *m_clippingText = nullptr;
    QLabel *m_txtClipCount = nullptr;
    QPlainTextEdit *m_typesText = nullptr;
    QPushButton *m_exportClips = nullptr;
    QPushButton *m_scriptClips = nullptr;
    ClipboardsTabController *m_controller = nullptr;
};
