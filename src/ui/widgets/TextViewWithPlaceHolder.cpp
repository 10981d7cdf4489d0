/*
 * Implements the expansion editor. It paints the placeholder over the viewport after the normal
 * paint and repaints whenever focus changes, because visibility depends on focus. Ctrl+Tab and
 * Ctrl+Shift+Tab move focus before QTextEdit sees them. Font changes go through
 * changeFontSizeExample, which changes the selected runs in one undo step or, with no selection,
 * the format used for typing.
 */
#include "TextViewWithPlaceHolder.h"

#include "foundation/StyledText.h"
#include "ui/widgets/LinkController.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>

namespace {

// Ctrl+Tab, or with Shift (which X delivers as Backtab), moves the keyboard on: +1 forwards, -1 back.
int focusStep(const QKeyEvent &event)
{
    // Any Alt combination is left to the editor.
    if (!(event.modifiers() & Qt::ControlModifier) || (event.modifiers() & Qt::AltModifier))
        return 0;
    if (event.key() == Qt::Key_Backtab
        || (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier)))
        return -1;
    return event.key() == Qt::Key_Tab ? 1 : 0;
}

qreal keptInBounds(qreal size)
{
    // For example, 0 becomes 1 and 1200 becomes 999.
    return std::clamp<qreal>(
        size, TextViewWithPlaceHolder::MinFontSize, TextViewWithPlaceHolder::MaxFontSize);
}

} // namespace

TextViewWithPlaceHolder::TextViewWithPlaceHolder(QWidget *parent)
    : QTextEdit(parent)
{
    setAccessibleDescription(tr("Ctrl+Tab moves to the next control, Ctrl+Shift+Tab to the one before"));
}

TextViewWithPlaceHolder::~TextViewWithPlaceHolder() = default;

void TextViewWithPlaceHolder::setNullPlaceHolderText(const QString &text)
{
    m_nullPlaceHolderText = text;
    // Repaints so the new placeholder shows at once.
    viewport()->update();
}

void TextViewWithPlaceHolder::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // The placeholder shows only when the document is empty, the editor has no focus and there is
    // placeholder text.
    if (!document()->isEmpty() || hasFocus() || m_nullPlaceHolderText.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(PlaceholderColor);
    // The inset by the document margin lines the placeholder up with where typed text starts.
    const int margin = qRound(document()->documentMargin());
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_nullPlaceHolderText);
}

void TextViewWithPlaceHolder::keyPressEvent(QKeyEvent *event)
{
    // QTextEdit keeps Tab for the text while it is editable; the widget's own walk does not, so
    // QTextEdit's override is passed over on purpose.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    if (const int step = focusStep(*event); step != 0 && QWidget::focusNextPrevChild(step > 0)) {
        // The key is consumed only when focus actually moved; otherwise it falls through to
        // QTextEdit.
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextViewWithPlaceHolder::focusInEvent(QFocusEvent *event)
{
    // Gaining or losing focus can show or hide the placeholder, so the viewport repaints.
    viewport()->update();
    QTextEdit::focusInEvent(event);
}

void TextViewWithPlaceHolder::focusOutEvent(QFocusEvent *event)
{
    viewport()->update();
    QTextEdit::focusOutEvent(event);
}

void TextViewWithPlaceHolder::changeFontSizeExample(int size, const QString &family)
{
    if (textCursor().hasSelection())
        changeSelectedRuns(size, family);
    else
        changeTypingFont(size, family);
}

void TextViewWithPlaceHolder::changeSelectedRuns(int size, const QString &family)
{
    // For example, size 9999 with no family changes nothing, so no edit block is opened.
    if (size >= SizeIgnoredFrom && family.isEmpty())
        return;
    const QTextCursor selection = textCursor();
    // The runs are listed first: changing a run's format merges and splits the document's fragments.
    struct Run
    {
        int start;
        int end;
        qreal size;
    };
    QList<Run> runs;
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    // Walks from the block holding the selection start to the last block that begins before its
    // end.
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment run = fragment.fragment();
            // Each fragment is clipped to the selection; a fragment wholly outside it gives start
            // >= end and is skipped.
            const int start = std::max(from, run.position());
            const int end = std::min(to, run.position() + run.length());
            // A run with no point size of its own (which Qt reports as -1) steps from the
            // document's default size.
            const qreal own = run.charFormat().font().pointSizeF();
            if (start < end)
                runs.append({ start, end, own > 0 ? own : document()->defaultFont().pointSizeF() });
        }
    }
    QTextCursor edit(document());
    // One edit block lets a single undo revert every run.
    edit.beginEditBlock();
    for (const Run &run : runs) {
        QTextCharFormat change;
        // For example, with runs of 12 and 20 points, size -2 gives 10 and 18, size 14 gives 14
        // for both, and -20 on 12 gives -8, which is clamped to 1.
        if (size != 0 && size < SizeIgnoredFrom)
            change.setFontPointSize(keptInBounds(isSizeSetAsItStands(size) ? size : run.size + size));
        if (!family.isEmpty())
            change.setFontFamilies({ family });
        edit.setPosition(run.start);
        edit.setPosition(run.end, QTextCursor::KeepAnchor);
        // Merging changes only the size and family and keeps each run's other attributes.
        edit.mergeCharFormat(change);
    }
    edit.endEditBlock();
}

void TextViewWithPlaceHolder::changeTypingFont(int size, const QString &family)
{
    QFont font = currentFont();
    // Without a selection there is no run size to step from, so a step of 0 or less leaves the
    // size as it is.
    if (isSizeSetAsItStands(size))
        font.setPointSizeF(keptInBounds(size));
    if (!family.isEmpty())
        font.setFamilies({ family });
    QTextCharFormat typing;
    typing.setFont(font);
    // The format carries the whole current font, so only the changed size or family differs from
    // it.
    setCurrentCharFormat(typing);
}

void TextViewWithPlaceHolder::addLink()
{
    // The window is made on first use; the QPointer clears if it is destroyed, so a fresh one is
    // made next time.
    if (!m_linkController)
        m_linkController = new LinkController(this);
    const QTextCursor selection = textCursor();
    // The panel gets the selection as a start position and a length.
    m_linkController->showPanelWithText(
        selection.selectionStart(), selection.selectionEnd() - selection.selectionStart());
    m_linkController->show();
    m_linkController->raise();
}

void TextViewWithPlaceHolder::insertStyledText(const StyledText &text)
{
    // The styled text is built in a scratch document and inserted as a fragment at the cursor,
    // replacing the selection.
    QTextDocument written;
    text.toDocument(written);
    textCursor().insertFragment(QTextDocumentFragment(&written));
}
