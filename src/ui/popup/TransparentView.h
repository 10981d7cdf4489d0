#pragma once

#include <QPixmap>
#include <QWidget>

// The content of the popup's host window. Wherever no button is drawn it shows its backdrop, what the
// screen showed there before the row came, or clear when it has none.
class TransparentView : public QWidget
{
    Q_OBJECT

public:
    explicit TransparentView(QWidget *parent = nullptr);

    void setBackdrop(const QPixmap &backdrop);
    const QPixmap &backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_backdrop;
};
