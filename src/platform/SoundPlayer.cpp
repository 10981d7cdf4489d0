/*
 * Resolves a sound name to a file and plays it. A name under the program's own folder prefix is
 * matched against its own files, and any other name against the system files, by file name without
 * extension. play drops volumes of 0 or less and clamps the rest to 1.
 */
#include "SoundPlayer.h"

#include <QFileInfo>

namespace {

// The first file in list order wins, so of two files with the same base name only the earlier is
// found; the result is empty when nothing matches.
QString findByBaseName(const QStringList &files, const QString &baseName)
{
    for (const QString &file : files) {
        if (QFileInfo(file).completeBaseName() == baseName)
            return file;
    }
    return {};
}

} // namespace

QString SoundPlayer::fileForName(const QString &name) const
{
    if (name.isEmpty())
        return {};
    const QString ownPrefix = OwnSoundFolder + u'/';
    if (name.startsWith(ownPrefix))
        return findByBaseName(ownSoundFiles(), name.mid(ownPrefix.size()));
    return findByBaseName(systemSoundFiles(), name);
}

void SoundPlayer::play(const QString &name, float volume)
{
    if (volume > 0)
        playSoundFile(fileForName(name), volume);
}

void SoundPlayer::playSoundFile(const QString &file, float volume)
{
    if (volume > 0 && !file.isEmpty())
        playFile(file, std::min(volume, 1.0f));
}
