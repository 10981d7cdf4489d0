#pragma once

#include <QPointer>
#include <QWidget>

class TransparentView;

// The one window the selection popup's row is shown in: frameless, above
// every other window, never taking the keyboard focus or activating this
// program, so the application with the selection stays in front. It is sized
// to the row at each show (a window the size of the screen would show black
// and catch every click where no compositor draws it clear). It takes every
// click in the row's rectangle, the corners of the buttons and the gaps
// between them included: cut to the buttons' shapes, it let such clicks
// through to the window beneath. There it shows what the screen showed before,
// so the row still looks made of its buttons alone. SelectionPopup owns it.
class TransparentWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Tallowfen selection popup");

    TransparentWindow();

    // Shows the row at the geometry (desktop pixels), in place of any other.
    void showRow(QWidget *row, const QRect &geometry);
    // Hides the row when it is the one shown; the window stays for the next.
    void removeRow(QWidget *row);
    QWidget *row() const { return m_row; }

private:
    // What the screen shows in the geometry now, this window not counted.
    QPixmap backdropAt(const QRect &geometry) const;

    TransparentView *m_view;
    QPointer<QWidget> m_row;
};
