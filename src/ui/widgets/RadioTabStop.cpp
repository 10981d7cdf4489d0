/*
 * Watches the enabled state of each button the group holds when this object is made. After any
 * change it makes sure one enabled button still takes Tab: the checked one if it is enabled,
 * otherwise the first enabled one.
 */
#include "RadioTabStop.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <algorithm>

RadioTabStop::RadioTabStop(QButtonGroup *group)
    : QObject(group)
    , m_group(group)
{
    const QList<QAbstractButton *> buttons = group->buttons();
    for (QAbstractButton *button : buttons)
        button->installEventFilter(this);
}

bool RadioTabStop::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        keepOneStopEnabled();
    return QObject::eventFilter(watched, event);
}

void RadioTabStop::keepOneStopEnabled()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    const auto isStop = [](const QAbstractButton *button) {
        return button->isEnabled() && (button->focusPolicy() & Qt::TabFocus);
    };
    // While any enabled button still takes Tab nothing changes; when every button is disabled, no
    // stop is set.
    if (std::any_of(buttons.cbegin(), buttons.cend(), isStop))
        return;
    QAbstractButton *stop = m_group->checkedButton();
    if (!stop || !stop->isEnabled()) {
        const auto enabled = std::find_if(buttons.cbegin(), buttons.cend(),
            [](const QAbstractButton *button) { return button->isEnabled(); });
        stop = enabled == buttons.cend() ? nullptr : *enabled;
    }
    if (stop)
        stop->setFocusPolicy(Qt::FocusPolicy(stop->focusPolicy() | Qt::TabFocus));
}
