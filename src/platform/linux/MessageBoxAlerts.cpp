/*
 * Shows an Alert as a non-blocking Qt message box and reports which of its buttons was pressed, by
 * position.
 */
#include "MessageBoxAlerts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon icon(Alert::Sign sign)
{
    switch (sign) {
    case Alert::Sign::Information:
        return QMessageBox::Information;
    case Alert::Sign::Critical:
        return QMessageBox::Critical;
    case Alert::Sign::Warning:
        break;
    }
    return QMessageBox::Warning;
}

} // namespace

void MessageBoxAlerts::show(const Alert &alert, Answer answer)
{
    auto *box = new QMessageBox(icon(alert.sign), alert.title, alert.text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> buttons;
    // The first title becomes the accepting button, and every later one becomes a rejecting
    // button.
    for (const QString &title : alert.buttons)
        buttons << box->addButton(
            title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    // The answer is the button's index in alert.buttons, or -1 when no listed button was clicked.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer](int) {
        if (answer)
            answer(int(buttons.indexOf(box->clickedButton())));
    });
    box->open();
}

template<> std::unique_ptr<Alerts> Platform::createDefault<Alerts>()
{
    return std::make_unique<MessageBoxAlerts>();
}
