/*
 * Reads and writes the sound settings through MSettings and plays sounds through the platform's
 * SoundPlayer; every call reads the settings anew.
 */
#include "SoundController.h"

#include "foundation/Logging.h"
#include "model/MSettings.h"
#include "model/stringOp.h"
#include "platform/SoundPlayer.h"

QStringList SoundController::systemSounds()
{
    const SoundPlayer &player = Platform::get<SoundPlayer>();
    // System files come first and without a prefix, so the fallback in selectedSound is the first
    // system sound whenever there is one.
    return stringOp::clearFileName(player.systemSoundFiles(), QString())
        + stringOp::clearFileName(player.ownSoundFiles(), SoundPlayer::OwnSoundFolder);
}

QString SoundController::selectedSound()
{
    QString chosen = MSettings::sysSoundName();
    if (!chosen.isEmpty())
        return chosen;
    const QStringList sounds = systemSounds();
    return sounds.isEmpty() ? QString() : sounds.first();
}

void SoundController::setSelectedSound(const QString &name)
{
    // The preview uses the volume stored before this call.
    Platform::get<SoundPlayer>().play(name, MSettings::sysSoundVolume());
    MSettings::setSysSoundName(name, -1.0f);
}

float SoundController::volume()
{
    return MSettings::sysSoundVolume();
}

void SoundController::setVolume(float volume)
{
    MSettings::setSysSoundName(std::nullopt, volume);
    qCDebug(lcModel, ">>>>> %f", double(volume));
}

void SoundController::changeSelectedSound()
{
    MSettings::beep();
}
