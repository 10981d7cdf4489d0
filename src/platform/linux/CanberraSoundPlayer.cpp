/*
 * Plays sound files through libcanberra, resolved at run time. canberra() loads the library once
 * for the whole process, context() makes one context per player on first use and remembers a
 * failure, and playFile hands the file and a volume in decibels to the sound server. Built-in
 * sounds are Qt resources that only this process can read, so playableFile copies each one once
 * into a temporary folder and reuses the copy. systemSoundFiles lists the theme's files, keeping
 * one per name.
 */
#include "CanberraSoundPlayer.h"

#include "foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSet>
#include <QStandardPaths>
#include <canberra.h>
#include <cmath>
#include <optional>

namespace {

const QString OwnSoundResources = QStringLiteral(":/") + SoundPlayer::OwnSoundFolder;

// The functions of libcanberra the player calls, typed by its header.
struct Canberra
{
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_strerror) strerror = nullptr;
};

// Loads the library at the first call; null, logged once, when it cannot be loaded.
const Canberra *canberra()
{
    // A function-local static, so the loader runs once; a failure is stored too, which means
    // loading is never retried and the warning appears once.
    static const std::optional<Canberra> loaded = []() -> std::optional<Canberra> {
        // Never unloaded: the sound server's threads may still run in it at exit.
        QLibrary library(QStringLiteral("canberra"), 0);
        const Canberra functions {
            reinterpret_cast<decltype(&ca_context_create)>(library.resolve("ca_context_create")),
            reinterpret_cast<decltype(&ca_context_destroy)>(library.resolve("ca_context_destroy")),
            reinterpret_cast<decltype(&ca_context_change_props)>(library.resolve("ca_context_change_props")),
            reinterpret_cast<decltype(&ca_context_play)>(library.resolve("ca_context_play")),
            reinterpret_cast<decltype(&ca_strerror)>(library.resolve("ca_strerror")),
        };
        // All five functions are needed; a library missing any of them counts as not loaded.
        if (functions.create && functions.destroy && functions.changeProps && functions.play
            && functions.strerror)
            return functions;
        qCWarning(lcPlatform) << "No sound:" << library.errorString();
        return std::nullopt;
    }();
    // The pointer aims into the static and stays valid until the program exits.
    return loaded ? &*loaded : nullptr;
}

} // namespace

// Outside any namespace: the resource's initialiser is a global function.
static void initSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

void CanberraSoundPlayer::ContextDeleter::operator()(ca_context *context) const
{
    // A context exists only after canberra() succeeded, so the pointer here is not null.
    canberra()->destroy(context); // only a context the library made is destroyed
}

CanberraSoundPlayer::CanberraSoundPlayer()
{
    // Registers the built-in sounds' resources before ownSoundFiles or playableFile read ":/"
    // paths.
    initSoundResources();
}

CanberraSoundPlayer::~CanberraSoundPlayer() = default;

QStringList CanberraSoundPlayer::systemSoundFiles() const
{
    // Folders earlier in XDG_DATA_DIRS win, as for any themed file.
    const QStringList folders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, ThemeFolder, QStandardPaths::LocateDirectory);
    QStringList files;
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QFileInfoList entries = QDir(folder).entryInfoList(
            { QStringLiteral("*.oga"), QStringLiteral("*.ogg"), QStringLiteral("*.wav") }, QDir::Files,
            QDir::Name);
        for (const QFileInfo &entry : entries) {
            // Names compare without their extension: with bell.oga and bell.ogg in one folder, the
            // name order keeps bell.oga, and a name found in an earlier folder hides the same name
            // in later ones.
            if (!names.contains(entry.completeBaseName())) {
                names.insert(entry.completeBaseName());
                files.append(entry.absoluteFilePath());
            }
        }
    }
    return files;
}

QStringList CanberraSoundPlayer::ownSoundFiles() const
{
    QStringList files;
    // The listed paths keep their ":" prefix, which is how playableFile recognises them as built
    // in.
    for (const QString &name : QDir(OwnSoundResources).entryList(QDir::Files, QDir::Name))
        files.append(OwnSoundResources + u'/' + name);
    return files;
}

ca_context *CanberraSoundPlayer::context()
{
    // After one failure, the player stays without a context for its whole life and never tries
    // again.
    if (m_context || m_contextFailed)
        return m_context.get();
    const Canberra *library = canberra();
    if (!library) {
        m_contextFailed = true;
        return nullptr;
    }
    ca_context *context = nullptr;
    int error = library->create(&context);
    if (error == CA_SUCCESS) {
        // The context is owned before changeProps runs, so if that call fails, the reset below
        // destroys the context.
        m_context.reset(context);
        error = library->changeProps(context, CA_PROP_APPLICATION_NAME, "Tallowfen", nullptr);
    }
    if (error != CA_SUCCESS) {
        // Logged once: a desktop without sound stays silent.
        qCWarning(lcPlatform) << "No sound:" << library->strerror(error);
        m_contextFailed = true;
        m_context.reset();
    }
    return m_context.get();
}

QString CanberraSoundPlayer::playableFile(const QString &file)
{
    // Only resource paths begin with ":"; every other file is played where it is.
    if (!file.startsWith(u':'))
        return file;
    const auto copied = m_copied.constFind(file);
    if (copied != m_copied.cend())
        return *copied;
    // The temporary folder is made at the first built-in sound and goes with the player; copies
    // are named by file name alone.
    if (!m_copies)
        m_copies = std::make_unique<QTemporaryDir>();
    QString copy = m_copies->filePath(QFileInfo(file).fileName());
    // A failed copy returns empty, which playFile treats as nothing to play; the failure is not
    // remembered, so the copy is tried again next time.
    if (!m_copies->isValid() || !QFile::copy(file, copy)) {
        qCWarning(lcPlatform) << "Could not make the sound" << file << "playable in" << m_copies->path();
        return {};
    }
    m_copied.insert(file, copy);
    return copy;
}

void CanberraSoundPlayer::playFile(const QString &file, float volume)
{
    const QString playable = playableFile(file);
    ca_context *sounds = context();
    if (playable.isEmpty() || !sounds)
        return;
    // Linear volume becomes decibels: 0.5 gives 20·log10(0.5) ≈ -6.02, written "-6.02"; 1.0 gives
    // "0.00".
    const QByteArray decibels = QByteArray::number(20.0 * std::log10(double(volume)), 'f', 2);
    // Returns at once; the sound server plays it meanwhile.
    const Canberra *library = canberra();
    // Id 0, then property name and value pairs, ended by nullptr as the varargs list requires.
    const int error = library->play(sounds, 0, CA_PROP_MEDIA_FILENAME,
        QFile::encodeName(playable).constData(), CA_PROP_CANBERRA_VOLUME, decibels.constData(),
        CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    if (error != CA_SUCCESS)
        qCInfo(lcPlatform) << "Could not play" << file << library->strerror(error);
}

template<> std::unique_ptr<SoundPlayer> Platform::createDefault<SoundPlayer>()
{
    return std::make_unique<CanberraSoundPlayer>();
}
