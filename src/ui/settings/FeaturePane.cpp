/*
 * Lays out a feature's on/off switch row above the form rows that subclasses fill through form(),
 * and registers the switch with FeatureSwitches under its feature.
 */
#include "FeaturePane.h"

#include "ui/widgets/FeatureSwitch.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

FeaturePane::FeaturePane(
    FeatureSwitches &switches, FeatureSwitches::Feature feature, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_form(new QFormLayout)
{
    auto *featureSwitch = new FeatureSwitch(tr("%1 on").arg(title));
    featureSwitch->setObjectName(QStringLiteral("featureSwitch"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    auto *label = new QLabel(tr("%1 on").arg(title));
    label->setBuddy(featureSwitch);
    top->addRow(label, featureSwitch);
    layout->addLayout(top);
    layout->addLayout(m_form);
    // The stretch keeps the rows packed at the top.
    layout->addStretch();
    switches.setPaneSwitch(feature, featureSwitch);
}
