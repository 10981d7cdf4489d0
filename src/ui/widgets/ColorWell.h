#pragma once

#include <QColor>
#include <QPushButton>

// A button filled with a colour; clicking it opens the colour dialog, and a
// colour picked there becomes the well's colour.
class ColorWell : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorWell(const QString &accessibleName, QWidget *parent = nullptr);

    const QColor &color() const { return m_color; }
    // Shows the colour; sends nothing.
    void setColor(const QColor &color);
    // Takes the colour as if picked in the dialog: shows it and sends colorChosen().
    void chooseColor(const QColor &color);

signals:
    void colorChosen(const QColor &color);

private:
    void openDialog();

    QColor m_color;
};
