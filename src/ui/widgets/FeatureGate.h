#pragma once

#include "ui/widgets/FeatureSwitches.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Controls that act only while a feature is on. While it is off they are
// disabled, and their tool tip and accessible description name the switch
// that turns it on, so a control that cannot act never looks as if it could.
// They follow every change of the feature's state.
class FeatureGate : public QObject
{
    Q_OBJECT

public:
    FeatureGate(FeatureSwitches::Feature feature, QObject *parent);

    // The control's own tool tip is kept and shown again while the feature is on.
    void add(QWidget *control);
    bool isOpen() const { return FeatureSwitches::isOn(m_feature); }
    // Why the controls are disabled: Switched off: turn on "Notes on" to use this.
    QString closedText() const;

private:
    struct Control
    {
        QPointer<QWidget> widget;
        QString toolTip;
    };

    void follow();
    void show(const Control &control, bool open) const;

    FeatureSwitches::Feature m_feature;
    QList<Control> m_controls;
};
