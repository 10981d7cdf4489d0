#include "SoundPane.h"

#include "model/MSettings.h"
#include "model/SoundController.h"
#include "settings/SettingBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>

SoundPane::SoundPane(QWidget *parent)
    : QWidget(parent)
    , m_soundList(new QComboBox)
    , m_volumeSlider(new QSlider(Qt::Horizontal))
    , m_playButton(new QPushButton(tr("Play")))
    , m_colorIconBox(new QCheckBox(tr("Colour tray icon")))
{
    m_soundList->setAccessibleName(tr("Expansion sound"));
    m_soundList->addItems(SoundController::systemSounds());
    // With no sound chosen the first is shown, yet nothing plays until one is picked.
    m_soundList->setCurrentText(SoundController::selectedSound());
    connect(m_soundList, &QComboBox::textActivated, this, &SoundController::setSelectedSound);

    m_volumeSlider->setAccessibleName(tr("Volume"));
    m_volumeSlider->setRange(0, VolumeSteps);
    m_volumeSlider->setValue(qRound(SoundController::volume() * VolumeSteps));
    connect(m_volumeSlider, &QSlider::valueChanged, this,
        [](int value) { SoundController::setVolume(float(value / double(VolumeSteps))); });

    m_playButton->setAccessibleName(tr("Play the expansion sound"));
    connect(m_playButton, &QPushButton::clicked, this, &SoundController::changeSelectedSound);

    m_colorIconBox->setAccessibleName(m_colorIconBox->text());
    SettingBinding::bind(
        m_colorIconBox, MSettings::instance(), &MSettings::isColorIcon, &MSettings::setIsColorIcon);

    auto *form = new QFormLayout(this);
    form->addRow(tr("Expansion sound"), m_soundList);
    form->addRow(tr("Volume"), m_volumeSlider);
    form->addRow(QString(), m_playButton);
    form->addRow(m_colorIconBox);
}
