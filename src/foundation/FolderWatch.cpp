#include "FolderWatch.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <array>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A file written whole before it gets its name (QSaveFile links an unnamed file into place) comes with
// IN_CREATE alone.
constexpr uint32_t FileEvents
    = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;
// The watch follows the folder itself, not its path: moved away, it is let go.
constexpr uint32_t FolderEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

} // namespace

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
    , m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
}

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderWatch::addFolder(const QString &folder)
{
    if (m_fd < 0)
        return false;
    const int descriptor
        = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), FileEvents | FolderEvents);
    if (descriptor < 0)
        return false;
    m_folders.insert(descriptor, QDir::cleanPath(folder));
    return true;
}

void FolderWatch::readEvents()
{
    // Events are aligned for inotify_event, whose name follows it.
    alignas(inotify_event) std::array<char, std::size_t(16) * 1024> buffer {};
    ssize_t length = 0;
    while ((length = ::read(m_fd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < length;) {
            inotify_event event {};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            take(event, buffer.data() + at + sizeof event);
            at += ssize_t(sizeof event + event.len);
        }
    }
}

void FolderWatch::take(const inotify_event &event, const char *name)
{
    if (event.mask & IN_Q_OVERFLOW) {
        emit changesLost();
        return;
    }
    const auto folder = m_folders.constFind(event.wd);
    if (folder == m_folders.cend())
        return;
    if (event.mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED)) {
        const QString gone = m_folders.take(event.wd);
        inotify_rm_watch(m_fd, event.wd);
        emit folderGone(gone);
    } else if (event.len > 0) {
        emit fileChanged(*folder + QLatin1Char('/') + QFile::decodeName(name));
    }
}
