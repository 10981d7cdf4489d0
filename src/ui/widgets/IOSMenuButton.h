#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>

// A button of the selection popup: a rounded rectangle in the button colour
// with a bold centred title. It never takes the keyboard focus, so the
// application with the selection keeps it. The popup and the settings'
// preview of it lay their rows out alike, with fillRow.
class IOSMenuButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr qreal CornerRadius = 8;

    struct TitleAttributes
    {
        QColor foreground;
        Qt::Alignment alignment;
        QFont font;
    };

    IOSMenuButton(const QRectF &frame, const QString &title, QWidget *parent = nullptr);

    // The title's look, from the settings at the time of the call.
    static TitleAttributes defaultAttributes();
    // Buttons of these sizes side by side, one pixel apart, their bottoms on the row's.
    static QList<QRectF> buttonFrames(const QList<QSizeF> &sizes);
    // Puts one button per title, in the size the settings give, into the row in place of its children,
    // and sizes the row to them.
    static QList<IOSMenuButton *> fillRow(QWidget *row, const QStringList &titles);

    // From the press on it until the release.
    bool isPushed() const { return m_isPushed; }
    QColor backgroundColor() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_isPushed = false;
    QColor m_background;
};
