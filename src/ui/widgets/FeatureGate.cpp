/*
 * Enables registered widgets only while one feature is on, and reapplies that state to all of them
 * whenever the settings holder signals a change.
 */
#include "FeatureGate.h"

#include "model/IOSMenuSettingsHolder.h"

#include <QWidget>

FeatureGate::FeatureGate(FeatureSwitches::Feature feature, QObject *parent)
    : QObject(parent)
    , m_feature(feature)
{
    connect(
        &IOSMenuSettingsHolder::commonHolder(), &IOSMenuSettingsHolder::changed, this, &FeatureGate::follow);
}

void FeatureGate::add(QWidget *control)
{
    // The widget's own tool tip is saved here so show() can restore it when the feature turns on.
    m_controls.append({ control, control->toolTip() });
    show(m_controls.last(), isOpen());
}

QString FeatureGate::closedText() const
{
    return tr("Switched off: turn on \"%1\" to use this.").arg(FeatureSwitches::switchTitle(m_feature));
}

void FeatureGate::follow()
{
    const bool open = isOpen();
    for (const Control &control : std::as_const(m_controls))
        show(control, open);
}

void FeatureGate::show(const Control &control, bool open) const
{
    // A deleted widget leaves a null QPointer in the list, which is skipped.
    if (!control.widget)
        return;
    control.widget->setEnabled(open);
    const QString reason = open ? QString() : closedText();
    control.widget->setAccessibleDescription(reason);
    QString toolTip = control.toolTip;
    if (!open)
        toolTip = toolTip.isEmpty() ? reason : toolTip + QLatin1Char('\n') + reason;
    control.widget->setToolTip(toolTip);
}
