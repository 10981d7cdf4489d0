#pragma once

#include "ui/statusitem/PerchStatusItem.h"

#include <QWidget>

class QMimeData;

// The drop target of the status item: it covers the whole of its parent view,
// on top of the icon and the count text, and follows the parent's size. Text
// dropped on it becomes the newest clip of the clip history. Mouse presses
// are handed on to the view beneath, so the icon still answers clicks.
class PerchStatusItemDropView : public QWidget
{
    Q_OBJECT

public:
    explicit PerchStatusItemDropView(QWidget *parent);

    void setStatusItem(PerchStatusItem *item) { m_statusItem = item; }
    // Only drags that offer one of these types are taken.
    void setDropTypes(const QStringList &types) { m_dropTypes = types; }
    const QStringList &dropTypes() const { return m_dropTypes; }
    void setDropHandler(PerchStatusItem::DropHandler handler) { m_dropHandler = std::move(handler); }

    // The first of the drop types that the data offers; empty when none.
    QString matchingType(const QMimeData &data) const;
    // Adds the dropped text as a clip and calls the handler. False when the drop is refused: no type
    // matches, no handler is set, or the data holds no text.
    bool performDragOperation(const QMimeData &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *viewBeneath(const QPoint &position) const;

    PerchStatusItem *m_statusItem = nullptr;
    QStringList m_dropTypes;
    PerchStatusItem::DropHandler m_dropHandler;
};
