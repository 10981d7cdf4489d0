#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

// A button of the selection popup: a rounded rectangle in the button colour
// with a bold centred title. It never takes the keyboard focus, so the
// application with the selection keeps it.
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
