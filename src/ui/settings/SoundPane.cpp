/*
 * Builds the Sound pane's form. The sound list, the volume slider and the play button call
 * SoundController's functions directly, while the colour icon box is tied to MSettings through
 * SettingBinding, so an outside change to that setting shows in the box.
 */
#include "SoundPane.h"

#include "model/MSettings.h"
#include "model/SoundController.h"
#include "ui/settings/NamedControl.h"
#include "ui/settings/SettingBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>

SoundPane::SoundPane(QWidget *parent)
    : QWidget(parent)
{
    auto *soundList = named(new QComboBox, QStringLiteral("soundList"), tr("Expansion sound"));
    soundList->addItems(SoundController::systemSounds());
    // With no sound chosen the first is shown, yet nothing plays until one is picked.
    soundList->setCurrentText(SoundController::selectedSound());
    // textActivated fires only on the user's choice, not on the setCurrentText above, so filling
    // the list writes no setting.
    connect(soundList, &QComboBox::textActivated, this, &SoundController::setSelectedSound);

    auto *volumeSlider = named(new QSlider(Qt::Horizontal), QStringLiteral("volumeSlider"), tr("Volume"));
    volumeSlider->setRange(0, VolumeSteps);
    // A volume from 0.0 to 1.0 maps onto 0 to VolumeSteps: 0.37 becomes 37, and 37 goes back as 37
    // / 100.0 = 0.37.
    volumeSlider->setValue(qRound(SoundController::volume() * VolumeSteps));
    connect(volumeSlider, &QSlider::valueChanged, this,
        [](int value) { SoundController::setVolume(float(value / double(VolumeSteps))); });

    auto *playButton
        = named(new QPushButton(tr("Play")), QStringLiteral("playButton"), tr("Play the expansion sound"));
    connect(playButton, &QPushButton::clicked, this, &SoundController::changeSelectedSound);

    auto *colorIconBox = named(
        new QCheckBox(tr("Colour tray icon")), QStringLiteral("colorIconBox"), tr("Colour tray icon"));
    SettingBinding::bind(
        colorIconBox, MSettings::instance(), &MSettings::isColorIcon, &MSettings::setIsColorIcon);

    auto *form = new QFormLayout(this);
    form->addRow(tr("Expansion sound"), soundList);
    form->addRow(tr("Volume"), volumeSlider);
    // An empty label puts the button in the field column, under the controls above it.
    form->addRow(QString(), playButton);
    form->addRow(colorIconBox);
}
