#pragma once

#include "platform/SoundPlayer.h"

#include <QHash>
#include <QTemporaryDir>
#include <memory>

struct ca_context;

// Sounds through libcanberra, loaded at the first sound with the libraries it
// brings: most runs play none. The system sounds are the freedesktop sound
// theme's; our own are built into the program and copied to a private
// temporary folder on first play, since the sound server reads files.
class CanberraSoundPlayer : public SoundPlayer
{
public:
    static inline const QString ThemeFolder = QStringLiteral("sounds/freedesktop/stereo");

    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;

    QStringList systemSoundFiles() const override;
    QStringList ownSoundFiles() const override;

protected:
    void playFile(const QString &file, float volume) override;

private:
    // A file the sound server can read: the file itself, or a copy of a built-in one.
    QString playableFile(const QString &file);
    ca_context *context();

    struct ContextDeleter
    {
        void operator()(ca_context *context) const;
    };
    std::unique_ptr<ca_context, ContextDeleter> m_context;
    bool m_contextFailed = false;
    std::unique_ptr<QTemporaryDir> m_copies;
    QHash<QString, QString> m_copied;
};
