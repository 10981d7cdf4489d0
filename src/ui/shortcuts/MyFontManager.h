#pragma once

#include <QWidget>

class AutosizingSegmented;
class QAction;
class QComboBox;
class QFontComboBox;
class QFontDialog;
class QMenu;
class QToolButton;
class TextViewWithPlaceHolder;

// The toolbar over the styled expansion editor: bold, italic and underline (also checkable actions with
// Ctrl+B, Ctrl+I and Ctrl+U in the editor's context menu), font family and size boxes, the alignment
// segments, the font dialog and the link window. It follows the editor's selection.
class MyFontManager : public QWidget
{
    Q_OBJECT

public:
    // The tags of the trait actions.
    enum Trait { Italic = 1, Bold = 2 };
    enum Segment { AlignLeft = 0, AlignRight, AlignCenter, AlignJustify };
    // What the size box shows when the editor's font has no family.
    static constexpr int UnknownFontSize = 12;

    explicit MyFontManager(TextViewWithPlaceHolder *withRTFTextView, QWidget *parent = nullptr);

    // Turns the trait (Bold or Italic) off where the editor's font has it, on where it has not.
    void addFontTrait(int tag);
    void toggleUnderline();
    void resetButtonsWithTag(int tag, bool on);
    void setAlignForRTF(int segment);
    void orderFrontFontPanel();
    // Shows the traits, family and size of the font at the editor's caret or selection.
    void textViewDidChangeSelection();

    // The editor's own context menu with the trait actions, the font dialog and the link window.
    QMenu *createContextMenu();

private:
    QAction *makeTraitAction(
        const QString &objectName, const QString &title, const QKeySequence &keys, int tag);
    QToolButton *makeButton(QAction *action, const QString &objectName);
    void buildBoxes();
    void buildAlignControl();

    TextViewWithPlaceHolder *m_editor;
    QAction *m_boldMenuItem;
    QAction *m_italicMenuItem;
    QAction *m_underlineMenuItem;
    QAction *m_fontPanelItem;
    QAction *m_linkItem;
    QComboBox *m_fontSizeComboBox = nullptr;
    QFontComboBox *m_fontNameComboBox = nullptr;
    AutosizingSegmented *m_alignControl = nullptr;
    // The font dialog, made when it is first asked for.
    QFontDialog *m_fontPanel = nullptr;
};
