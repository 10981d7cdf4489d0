/*
 * A push button showing its colour as its background; a click opens a non-blocking colour dialog
 * whose picked colour returns through chooseColor(), which shows it and emits colorChosen.
 */
#include "ColorWell.h"

#include <QColorDialog>

ColorWell::ColorWell(const QString &accessibleName, QWidget *parent)
    : QPushButton(parent)
{
    setAccessibleName(accessibleName);
    setFixedSize(44, 24);
    connect(this, &QPushButton::clicked, this, &ColorWell::openDialog);
}

void ColorWell::setColor(const QColor &color)
{
    m_color = color;
    // HexArgb keeps the alpha the dialog offers: half-transparent red becomes #80ff0000.
    setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name(QColor::HexArgb)));
}

void ColorWell::chooseColor(const QColor &color)
{
    if (!color.isValid())
        return;
    setColor(color);
    emit colorChosen(color);
}

void ColorWell::openDialog()
{
    // Not modal to the event loop: the answer comes through the signal.
    auto *dialog = new QColorDialog(m_color, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel);
    dialog->setWindowTitle(accessibleName());
    connect(dialog, &QColorDialog::colorSelected, this, &ColorWell::chooseColor);
    dialog->open();
}
