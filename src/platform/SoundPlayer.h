#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QStringList>

// Short sounds by name: the desktop's sound theme stands for the system
// sounds, and the program brings a few of its own. A system sound is named
// by its file name without extension ("bell"), one of the program's own by
// OwnSoundFolder, a slash and its file name without extension
// ("SysSounds/Chirp").
class SoundPlayer
{
public:
    static inline const QString OwnSoundFolder = QStringLiteral("SysSounds");

    virtual ~SoundPlayer() = default;

    // The files of the system sounds and of the program's own sounds, in a
    // stable order; found anew at every call.
    virtual QStringList systemSoundFiles() const = 0;
    virtual QStringList ownSoundFiles() const = 0;

    // The file of the named sound; empty when no sound has the name.
    QString fileForName(const QString &name) const;
    bool hasSound(const QString &name) const { return !fileForName(name).isEmpty(); }

    // Starts the named sound at a volume from 0 to 1 and returns at once; a
    // volume of 0 or less, or a name no sound has, plays nothing.
    void play(const QString &name, float volume);
    // The same for a sound's file found before (by fileForName), without
    // looking through the sound folders again.
    void playSoundFile(const QString &file, float volume);

protected:
    // Starts the file at a volume above 0 and at most 1, without waiting.
    virtual void playFile(const QString &file, float volume) = 0;
};

template<> std::unique_ptr<SoundPlayer> Platform::createDefault<SoundPlayer>();
