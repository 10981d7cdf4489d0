#pragma once

#include <QLabel>

class StatusViewDelegate;

// The program's icon in the status window: a 20 by 20 picture one pixel
// below the window's top that tells its delegate of left and right presses.
// Assistive technology sees it as a button (StatusViewAccessible).
class StatusView : public QLabel
{
    Q_OBJECT

public:
    static constexpr QRect Frame { 0, 1, 20, 20 };

    // The delegate is not owned and must outlive the view.
    explicit StatusView(StatusViewDelegate *delegate, QWidget *parent = nullptr);

    void setImage(const QPixmap &image) { setPixmap(image); }
    // What a left click without Command does: pops up the status menu.
    void press();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    StatusViewDelegate *m_delegate;
};
