#pragma once

#include <QImage>
#include <QWidget>

// The About window's picture, drawn over transparent pixels. A click on it
// closes the window.
class aboutTranImage : public QWidget
{
    Q_OBJECT

public:
    explicit aboutTranImage(const QImage &image, QWidget *parent = nullptr);

    const QImage &aboutImage() const { return m_aboutImage; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_aboutImage;
};
