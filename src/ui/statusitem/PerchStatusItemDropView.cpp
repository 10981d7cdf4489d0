/*
 * Drop target laid over the status item's view. It follows the parent's size through an event
 * filter and accepts drags that offer one of its drop types. It turns the dropped text into a clip
 * through HistoryClips and then reports to the handler. Mouse presses are sent on to the topmost
 * eligible sibling beneath, so the target does not swallow clicks.
 */
#include "PerchStatusItemDropView.h"

#include "model/HistoryClips.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Local files become paths; other URLs keep their string form.
QStringList fileNames(const QMimeData &data)
{
    QStringList names;
    for (const QUrl &url : data.urls())
        names << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return names;
}

// Only the text is read: a drag from another program hands over each type it is asked for, and the rest
// of what it offers may be large.
PasteboardContents textContents(const QMimeData &data)
{
    // Only the types the drag offers are read: HTML, then UTF-8 plain text, then plain text.
    PasteboardContents contents;
    for (const QString &type : { PasteboardContents::HtmlType, PasteboardContents::PlainTextUtf8Type,
             PasteboardContents::PlainTextType }) {
        if (data.hasFormat(type))
            contents.insert(type, data.data(type));
    }
    return contents;
}

} // namespace

PerchStatusItemDropView::PerchStatusItemDropView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusDropView"));
    setAccessibleName(tr("Drop text here to keep it as a clip"));
    setAcceptDrops(true);
    // The parent must not be null: its rect sizes the target, and it receives the resize filter.
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    // Raised above the siblings that were made before it.
    raise();
    show();
}

bool PerchStatusItemDropView::eventFilter(QObject *watched, QEvent *event)
{
    // The event is never consumed, so the parent still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

QString PerchStatusItemDropView::matchingType(const QMimeData &data) const
{
    // The first match in m_dropTypes order wins: with the default order, a drag that carries both
    // file names and HTML matches the file-name type.
    for (const QString &type : m_dropTypes) {
        if (data.hasFormat(type))
            return type;
    }
    return {};
}

bool PerchStatusItemDropView::performDragOperation(const QMimeData &data)
{
    const QString type = matchingType(data);
    // Nothing is read from the drag when the drop is refused here.
    if (type.isEmpty() || !m_dropHandler || !m_statusItem)
        return false;
    // Each read of a drag from another program asks that program again: HTML is read once, for both.
    const PasteboardContents contents = textContents(data);
    // The value handed to the handler is a file-name list for URI drops, the HTML already read for
    // an HTML match, and otherwise a fresh read of the type, as for RTF.
    const QVariant propertyList = type == PerchStatusItem::FileNamesType ? QVariant(fileNames(data))
        : contents.contains(type)                                        ? QVariant(contents.data(type))
                                                                         : QVariant(data.data(type));
    // The clip is built only from the text types read above, whatever type matched; when clipText
    // yields nothing, the drop is refused and the handler is not called.
    const std::optional<HistoryClips::ClipText> clip = HistoryClips::clipText(contents);
    if (!clip)
        return false;
    // All the formats the drag offers go along with the clip text.
    const bool added = HistoryClips::addClip(*clip, data.formats());
    m_dropHandler(*m_statusItem, type, propertyList, added);
    return true;
}

void PerchStatusItemDropView::dragEnterEvent(QDragEnterEvent *event)
{
    if (matchingType(*event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    // The drop is taken as a copy, so the source keeps its data.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PerchStatusItemDropView::dropEvent(QDropEvent *event)
{
    if (!performDragOperation(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PerchStatusItemDropView::mousePressEvent(QMouseEvent *event)
{
    QWidget *view = viewBeneath(event->position().toPoint());
    if (!view) {
        event->ignore();
        return;
    }
    // The position is moved from this widget's coordinates into the sibling's through their shared
    // parent.
    QMouseEvent handed(event->type(), view->mapFromParent(mapToParent(event->position())),
        event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(view, &handed);
}

// The topmost other view of the parent under the position, leaving out those that take no mouse events.
QWidget *PerchStatusItemDropView::viewBeneath(const QPoint &position) const
{
    const QPoint point = mapToParent(position);
    const QObjectList &siblings = parentWidget()->children();
    // The child list is walked from its end, where a raised widget sits, so the topmost match
    // wins. The target itself and any hidden or mouse-transparent sibling, such as the count
    // label, are passed over.
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
        auto *view = qobject_cast<QWidget *>(*it);
        if (view && view != this && !view->isHidden()
            && !view->testAttribute(Qt::WA_TransparentForMouseEvents) && view->geometry().contains(point))
            return view;
    }
    return nullptr;
}
