#pragma once

#include "platform/SoundPlayer.h"

#include <QList>

// Sounds that a test lists; records every sound that was started.
class FakeSoundPlayer : public SoundPlayer
{
public:
    struct Played
    {
        QString file;
        float volume = 0;

        bool operator==(const Played &) const = default;
    };

    // Installs a new fake without sounds in the platform registry and returns it.
    static FakeSoundPlayer *install();

    QStringList systemSoundFiles() const override
    {
        ++m_listings;
        return m_systemFiles;
    }
    QStringList ownSoundFiles() const override
    {
        ++m_listings;
        return m_ownFiles;
    }
    // How often the sound folders were listed.
    int listings() const { return m_listings; }
    void setSystemSoundFiles(const QStringList &files) { m_systemFiles = files; }
    void setOwnSoundFiles(const QStringList &files) { m_ownFiles = files; }

    const QList<Played> &played() const { return m_played; }
    void clearPlayed() { m_played.clear(); }

protected:
    void playFile(const QString &file, float volume) override { m_played.append({ file, volume }); }

private:
    QStringList m_systemFiles;
    QStringList m_ownFiles;
    QList<Played> m_played;
    mutable int m_listings = 0;
};
