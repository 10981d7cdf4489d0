#pragma once

#include <QString>
#include <QStringList>

// What the sound pane shows and edits: the sounds to choose from, the chosen
// one and its volume. It keeps nothing itself; the choice lives in MSettings
// and is saved with the next save of the settings.
class SoundController
{
public:
    // The system sounds by file name, then the program's own as "SysSounds/<name>"; made anew at every call.
    static QStringList systemSounds();
    // The chosen sound; while none is chosen, the first of the list (the choice itself stays empty).
    static QString selectedSound();
    // Plays the sound once as a preview and makes it the expansion sound.
    static void setSelectedSound(const QString &name);
    static float volume();
    // Volumes outside 0 to 1 are ignored.
    static void setVolume(float volume);
    // The play control: the expansion sound as an expansion plays it.
    static void changeSelectedSound();
};
