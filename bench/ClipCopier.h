#pragma once

#include "model/StyledItem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

// Copies made in another program (xclip) and the clips a running program stores of them, for the
// benchmarks that start the whole program.
namespace ClipCopier {

// The clip files that land in a folder, as the kernel reports them.
class FolderWatch
{
public:
    explicit FolderWatch(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // A file replaced in one step comes as a rename, or as a link of a finished file made without a name.
        inotify_add_watch(
            m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE | IN_CLOSE_WRITE);
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // The names of the clip text files that landed since the last call, waiting up to timeoutMs for one.
    QStringList landed(int timeoutMs)
    {
        pollfd ready { m_fd, POLLIN, 0 };
        if (::poll(&ready, 1, timeoutMs) <= 0)
            return {};
        QStringList names;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t size; (size = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                const QString name = QFile::decodeName(event->len ? event->name : "");
                if (name.endsWith(QStringLiteral(".rtfd")))
                    names << name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd;
};

// Copies texts with xclip and times each until its clip lands in the clip history's folder.
class Copier
{
public:
    explicit Copier(const QString &folder)
        : m_folder(folder)
        , m_watch(folder)
    { }

    // Copies the text with xclip, started at once; the clock runs from just before.
    void copy(const QString &text)
    {
        QTemporaryFile input;
        input.setAutoRemove(false);
        input.open();
        input.write(text.toUtf8());
        input.close();
        m_pending << text;
        m_started << clock();
        QProcess::startDetached(QStringLiteral("sh"),
            { "-c", "xclip -selection clipboard -i \"$0\"; rm -f \"$0\"", input.fileName() });
    }

    // Waits until every copy made is stored, or nothing lands for the time given; the milliseconds from
    // each stored copy's start to its clip, in the order of the copies.
    QList<double> waitForStored(int timeoutMs)
    {
        QList<double> times;
        while (!m_pending.isEmpty()) {
            const QStringList names = m_watch.landed(timeoutMs);
            if (names.isEmpty())
                break;
            const qint64 now = clock();
            for (const QString &name : names) {
                const qsizetype index = m_pending.indexOf(textOf(name));
                if (index < 0)
                    continue;
                times << double(now - m_started.at(index)) / 1e6;
                m_pending.removeAt(index);
                m_started.removeAt(index);
            }
        }
        m_pending.clear();
        m_started.clear();
        return times;
    }

private:
    static qint64 clock()
    {
        static QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return started.nsecsElapsed();
    }

    QString textOf(const QString &name) const
    {
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const std::optional<StyledText> text = StyledItem::unarchivedText(file.readAll());
        return text ? text->string() : QString();
    }

    QString m_folder;
    FolderWatch m_watch;
    QStringList m_pending;
    QList<qint64> m_started;
};

} // namespace ClipCopier
