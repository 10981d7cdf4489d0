/*
 * Builds a two-row toolbar for a styled text editor and keeps it in step with that editor. The
 * trait actions are shared by the buttons, the editor's keyboard shortcuts and the context menu,
 * so checking an action updates all of them. Edits reach the editor by merging character formats
 * at the caret. After every caret or format change, textViewDidChangeSelection reads the current
 * font and alignment back into the actions, boxes and segments. The editor pointer is used from
 * the initializer list onward, so it must not be null, and the font dialog is made on first use
 * and then reused.
 */
#include "MyFontManager.h"

#include "ui/shortcuts/AutosizingSegmented.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QAction>
#include <QBoxLayout>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// The sizes offered in the size box; a size that is not listed can still be typed and taken on
// Return.
const QList<int> ListedSizes = { 9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 64, 72, 96, 144, 288 };
// The family box's minimum width, counted in characters.
constexpr int FamilyLetters = 10;

} // namespace

MyFontManager::MyFontManager(TextViewWithPlaceHolder *withRTFTextView, QWidget *parent)
    : QWidget(parent)
    , m_editor(withRTFTextView)
    , m_boldMenuItem(makeTraitAction(QStringLiteral("boldMenuItem"), tr("&Bold"), QKeySequence::Bold, Bold))
    , m_italicMenuItem(
          makeTraitAction(QStringLiteral("italicMenuItem"), tr("&Italic"), QKeySequence::Italic, Italic))
    , m_underlineMenuItem(
          makeTraitAction(QStringLiteral("underlineMenuItem"), tr("&Underline"), QKeySequence::Underline, 0))
    , m_fontPanelItem(new QAction(tr("Show &Fonts..."), this))
    , m_linkItem(new QAction(tr("Add &Link..."), this))
{
    setObjectName(QStringLiteral("fontToolbar"));
    m_fontPanelItem->setObjectName(QStringLiteral("fontPanelItem"));
    m_linkItem->setObjectName(QStringLiteral("linkMenuItem"));
    // addFontTrait reads the font at the caret rather than the action's checked state, so a click
    // turns the trait against what the text has.
    connect(m_boldMenuItem, &QAction::triggered, this, [this] { addFontTrait(Bold); });
    connect(m_italicMenuItem, &QAction::triggered, this, [this] { addFontTrait(Italic); });
    // addFontTrait treats every tag other than Bold as Italic, so underline, with tag 0, has its
    // own slot.
    connect(m_underlineMenuItem, &QAction::triggered, this, &MyFontManager::toggleUnderline);
    connect(m_fontPanelItem, &QAction::triggered, this, &MyFontManager::orderFrontFontPanel);
    connect(m_linkItem, &QAction::triggered, m_editor, &TextViewWithPlaceHolder::addLink);
    // The boxes and the alignment control are null until these calls, and the layout below adds
    // them.
    buildBoxes();
    buildAlignControl();
    // Two rows, so the toolbar is no wider than the editor at the window's first size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *font = new QHBoxLayout;
    font->addWidget(makeButton(m_boldMenuItem, QStringLiteral("boldButton")));
    font->addWidget(makeButton(m_italicMenuItem, QStringLiteral("italicButton")));
    font->addWidget(makeButton(m_underlineMenuItem, QStringLiteral("underlineButton")));
    font->addWidget(m_fontNameComboBox, 1);
    font->addWidget(m_fontSizeComboBox);
    layout->addLayout(font);
    auto *paragraph = new QHBoxLayout;
    paragraph->addWidget(m_alignControl);
    paragraph->addWidget(makeButton(m_fontPanelItem, QStringLiteral("fontPanelButton")));
    paragraph->addWidget(makeButton(m_linkItem, QStringLiteral("linkButton")));
    paragraph->addStretch();
    layout->addLayout(paragraph);

    // Without the custom policy, the editor shows its default menu and customContextMenuRequested
    // is never emitted.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = createContextMenu();
        // A new menu is built on each request and deletes itself on close; the shared actions
        // belong to the toolbar, so they outlive it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The position arrives in the viewport's coordinates, so the menu is mapped from the
        // viewport and not from the editor.
        menu->popup(m_editor->viewport()->mapToGlobal(at));
    });
    // Format changes at the same caret position are caught here.
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &MyFontManager::textViewDidChangeSelection);
    // This also catches a move into a paragraph with another alignment but the same character
    // format, which the line above would miss.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &MyFontManager::textViewDidChangeSelection);
    // Shows the editor's state at once rather than waiting for the first change.
    textViewDidChangeSelection();
}

QAction *MyFontManager::makeTraitAction(
    const QString &objectName, const QString &title, const QKeySequence &keys, int tag)
{
    auto *action = new QAction(title, this);
    action->setObjectName(objectName);
    action->setCheckable(true);
    action->setShortcut(keys);
    // The keys work while the editor has the focus, wherever the toolbar is.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setData(tag);
    // The action has to be added to the editor for its widget-context keys to fire there.
    m_editor->addAction(action);
    return action;
}

QToolButton *MyFontManager::makeButton(QAction *action, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setDefaultAction(action);
    // "&Bold" is read out as "Bold".
    button->setAccessibleName(action->text().remove(QLatin1Char('&')));
    // Tab focus only, so clicking a button leaves the editor with the focus, which keeps its
    // selection and its shortcut keys.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void MyFontManager::buildBoxes()
{
    m_fontNameComboBox = new QFontComboBox;
    m_fontNameComboBox->setObjectName(QStringLiteral("fontNameComboBox"));
    m_fontNameComboBox->setAccessibleName(tr("Font family"));
    // Sized by a few letters rather than by the longest family installed, which can be wider than the window.
    m_fontNameComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fontNameComboBox->setMinimumContentsLength(FamilyLetters);
    connect(
        m_fontNameComboBox, &QComboBox::textActivated, m_editor, &TextViewWithPlaceHolder::changeFontName);

    m_fontSizeComboBox = new QComboBox;
    m_fontSizeComboBox->setObjectName(QStringLiteral("fontSizeComboBox"));
    m_fontSizeComboBox->setAccessibleName(tr("Font size"));
    m_fontSizeComboBox->setEditable(true);
    // A typed size is applied without being added to the list.
    m_fontSizeComboBox->setInsertPolicy(QComboBox::NoInsert);
    for (int size : ListedSizes)
        m_fontSizeComboBox->addItem(QString::number(size));
    // Text that is not a number gives toInt() zero.
    connect(m_fontSizeComboBox, &QComboBox::textActivated, this,
        [this](const QString &size) { m_editor->changeFontSize(size.toInt()); });
    // A typed size that is not listed (a step such as -2) is taken on Return.
    connect(m_fontSizeComboBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Listed sizes are left to the textActivated connection: a typed 14 is found in the list
        // and skipped here, while a typed 15 is not found and is applied here.
        if (m_fontSizeComboBox->findText(m_fontSizeComboBox->currentText()) < 0)
            m_editor->changeFontSize(m_fontSizeComboBox->currentText().toInt());
    });
}

void MyFontManager::buildAlignControl()
{
    m_alignControl = new AutosizingSegmented;
    m_alignControl->setObjectName(QStringLiteral("alignControl"));
    m_alignControl->setAccessibleName(tr("Alignment"));
    m_alignControl->addSegment(tr("Left"), tr("Align left"));
    m_alignControl->addSegment(tr("Right"), tr("Align right"));
    m_alignControl->addSegment(tr("Center"), tr("Center"));
    m_alignControl->addSegment(tr("Justify"), tr("Justify"));
    // Keeps the segments from being squeezed below the width their titles need.
    m_alignControl->setMinimumWidth(m_alignControl->sizeHint().width());
    // Segment indexes follow the Segment enum, which setAlignForRTF maps to alignments.
    connect(m_alignControl, &AutosizingSegmented::segmentSelected, this, &MyFontManager::setAlignForRTF);
}

void MyFontManager::addFontTrait(int tag)
{
    const QFont font = m_editor->currentFont();
    // Any tag other than Bold is handled as Italic.
    const bool has = tag == Bold ? font.bold() : font.italic();
    QTextCharFormat change;
    if (tag == Bold)
        change.setFontWeight(has ? QFont::Normal : QFont::Bold);
    else
        change.setFontItalic(!has);
    m_editor->mergeCurrentCharFormat(change);
    resetButtonsWithTag(tag, !has);
}

void MyFontManager::toggleUnderline()
{
    QTextCharFormat change;
    change.setFontUnderline(!m_editor->currentFont().underline());
    m_editor->mergeCurrentCharFormat(change);
    // The checked state comes from the value just set, not from reading the font again.
    m_underlineMenuItem->setChecked(change.fontUnderline());
}

void MyFontManager::resetButtonsWithTag(int tag, bool on)
{
    // The buttons show their actions, so setting an action sets both.
    if (tag == Italic)
        m_italicMenuItem->setChecked(on);
    else if (tag == Bold)
        m_boldMenuItem->setChecked(on);
}

void MyFontManager::setAlignForRTF(int segment)
{
    // In Segment order: Left, Right, Center, Justify.
    static const QList<Qt::Alignment> alignments
        = { Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify };
    // An index out of range, such as -1, falls back to left alignment.
    m_editor->setAlignment(alignments.value(segment, alignments.first()));
}

void MyFontManager::orderFrontFontPanel()
{
    // The dialog is made with the toolbar as its parent, so it is deleted with the toolbar and
    // reused until then.
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(this);
        m_fontPanel->setObjectName(QStringLiteral("fontPanel"));
        // The whole chosen font (family, size and traits) is merged into the editor at the caret.
        connect(m_fontPanel, &QFontDialog::fontSelected, this, [this](const QFont &font) {
            QTextCharFormat change;
            change.setFont(font);
            m_editor->mergeCurrentCharFormat(change);
        });
    }
    // Each time it opens, the dialog starts from the font at the caret.
    m_fontPanel->setCurrentFont(m_editor->currentFont());
    // show() makes the dialog non-modal, so the editor stays usable while it is open.
    m_fontPanel->show();
    m_fontPanel->raise();
}

void MyFontManager::textViewDidChangeSelection()
{
    const QFont font = m_editor->currentFont();
    m_boldMenuItem->setChecked(font.bold());
    m_italicMenuItem->setChecked(font.italic());
    m_underlineMenuItem->setChecked(font.underline());
    const QString family = font.family();
    // An empty family leaves the family box blank and shows UnknownFontSize in the size box.
    const bool known = !family.isEmpty();
    // The point size is rounded for the box: 10.5 shows as 11.
    m_fontSizeComboBox->setEditText(QString::number(known ? qRound(font.pointSizeF()) : UnknownFontSize));
    m_fontNameComboBox->setEditText(known ? family : QString());
    // Only the horizontal bits are kept. Right is tested first, then center, then justify, and
    // anything else, including no bits at all, shows as left.
    const Qt::Alignment alignment = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    m_alignControl->setSelectedSegment(alignment & Qt::AlignRight ? AlignRight
            : alignment & Qt::AlignHCenter                        ? AlignCenter
            : alignment & Qt::AlignJustify                        ? AlignJustify
                                                                  : AlignLeft);
}

QMenu *MyFontManager::createContextMenu()
{
    // A new standard menu is made on each call and belongs to the caller.
    QMenu *menu = m_editor->createStandardContextMenu();
    menu->addSeparator();
    menu->addActions({ m_boldMenuItem, m_italicMenuItem, m_underlineMenuItem });
    menu->addSeparator();
    menu->addActions({ m_fontPanelItem, m_linkItem });
    return menu;
}
