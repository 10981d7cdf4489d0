#pragma once

#include <QPoint>
#include <QWidget>

// A borderless window with a shadow that floats above the others and follows
// the pointer wherever it is grabbed.
class CustomWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CustomWindow(QWidget *parent = nullptr);

    QPoint initialLocation() const { return m_initialLocation; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_initialLocation;
};
