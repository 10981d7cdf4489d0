#pragma once

#include <QWidget>

// The content of the popup's host window: clear wherever no button is drawn.
class TransparentView : public QWidget
{
    Q_OBJECT

public:
    explicit TransparentView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
