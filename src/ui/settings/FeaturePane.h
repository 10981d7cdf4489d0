#pragma once

#include "ui/widgets/FeatureSwitches.h"

#include <QWidget>

class QFormLayout;

// The settings pane of one feature that can be switched off: its on/off
// switch comes first (the pane's first control on the keyboard road), the
// feature's further settings below it.
class FeaturePane : public QWidget
{
    Q_OBJECT

public:
    FeaturePane(FeatureSwitches &switches, FeatureSwitches::Feature feature, const QString &title,
        QWidget *parent = nullptr);

protected:
    // The rows below the switch.
    QFormLayout *form() const { return m_form; }

private:
    QFormLayout *m_form;
};
