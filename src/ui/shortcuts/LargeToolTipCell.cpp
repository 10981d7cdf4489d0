/*
 * On a tooltip request for a cell whose text is wider than its visible part, the delegate shows
 * the cell's edit value in a tooltip-style label set at the cell's top-left corner, and watches
 * that list's viewport so the label goes away once the pointer leaves the cell or the list is
 * used. helpEvent records the cell and moves the event filter to the current viewport,
 * drawWithExpansionFrame makes the label once and then reuses it, and eventFilter hides it. Other
 * help events keep the standard handling.
 */
#include "LargeToolTipCell.h"

#include "foundation/StyledText.h"
#include "model/PlainOrStyledText.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>

LargeToolTipCell::LargeToolTipCell(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

LargeToolTipCell::~LargeToolTipCell()
{
    // The label is made without a parent, so no widget deletes it; the QPointer is null if it is
    // already gone.
    delete m_frame;
}

QRect LargeToolTipCell::expansionFrameWithFrame(const QRect &cellFrame)
{
    // The frame has a fixed size whatever the cell's size: a cell at (10, 40) that is 120 x 20
    // gives a frame at (10, 40) that is 300 x 100.
    return QRect(cellFrame.topLeft(), ExpansionSize);
}

bool LargeToolTipCell::isCutOff(
    const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *view) const
{
    // A cell may reach past the list's visible area, which cuts it off too.
    return sizeHint(option, index).width() > option.rect.intersected(view->rect()).width();
}

bool LargeToolTipCell::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || !isCutOff(option, index, view->viewport()))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // option.rect is in viewport coordinates, the same as the mouse positions the viewport filter
    // receives.
    m_cell = option.rect;
    // Only one viewport is watched at a time: a tooltip in another list moves the filter there.
    if (m_viewport != view->viewport()) {
        if (m_viewport)
            m_viewport->removeEventFilter(this);
        m_viewport = view->viewport();
        m_viewport->installEventFilter(this);
    }
    // Returns false for a value that is not text, so the help event counts as unhandled.
    return drawWithExpansionFrame(
        expansionFrameWithFrame(option.rect), view->viewport(), index.data(Qt::EditRole));
}

bool LargeToolTipCell::eventFilter(QObject *watched, QEvent *event)
{
    // The delegate also filters the events of its cell editors; the list's own area is only watched.
    if (!m_viewport || watched != m_viewport)
        return QStyledItemDelegate::eventFilter(watched, event);
    // Every branch returns false, so the list still receives all of its events.
    if (!m_frame || !m_frame->isVisible())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        // Moving within the recorded cell keeps the frame up.
        if (!m_cell.contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            m_frame->hide();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Hide:
        m_frame->hide();
        break;
    default:
        break;
    }
    return false;
}

bool LargeToolTipCell::drawWithExpansionFrame(const QRect &frame, QWidget *view, const QVariant &value)
{
    QString html;
    if (value.metaType() == QMetaType::fromType<StyledText>())
        html = value.value<StyledText>().toHtml();
    else if (value.metaType() == QMetaType::fromType<PlainOrStyledText>())
        html = value.value<PlainOrStyledText>().toStyled().toHtml();
    else if (value.metaType() == QMetaType::fromType<QString>())
        html = StyledText(value.toString()).toHtml();
    else
        return false;
    if (!m_frame) {
        // A top-level tooltip window with no parent, so the list's bounds do not clip it.
        m_frame = new QLabel(nullptr, Qt::ToolTip);
        m_frame->setObjectName(QStringLiteral("expansionFrame"));
        m_frame->setTextFormat(Qt::RichText);
        m_frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_frame->setWordWrap(true);
    }
    m_frame->setText(html);
    // A top-level window is placed in global coordinates, so the frame is mapped from the
    // viewport.
    m_frame->setGeometry(QRect(view->mapToGlobal(frame.topLeft()), frame.size()));
    m_frame->show();
    return true;
}
