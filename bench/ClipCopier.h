#pragma once

#include "foundation/FolderWatch.h"
#include "model/StyledItem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <utility>

// Copies made in another program (xclip) and the clips a running program stores of them, for the
// benchmarks that start the whole program.
namespace ClipCopier {

// The clip files that land in a folder, as the program's own watch of a folder tells of them.
class Landings
{
public:
    explicit Landings(const QString &folder)
    {
        m_watch.addFolder(folder);
        m_timeout.setSingleShot(true);
        QObject::connect(&m_timeout, &QTimer::timeout, &m_wait, &QEventLoop::quit);
        // A file removed is told of too: only the clip files there are counted.
        QObject::connect(&m_watch, &FolderWatch::fileChanged, &m_wait, [this](const QString &path) {
            const QFileInfo file(path);
            if (file.suffix() == QStringLiteral("rtfd") && file.exists()
                && !m_landed.contains(file.fileName()))
                m_landed << file.fileName();
            m_wait.quit();
        });
    }

    // The names of the clip files that landed since the last call, waiting up to timeoutMs for one.
    QStringList take(int timeoutMs)
    {
        // Other files of the folder wake the wait too.
        m_timeout.start(timeoutMs);
        while (m_landed.isEmpty() && m_timeout.isActive())
            m_wait.exec();
        m_timeout.stop();
        return std::exchange(m_landed, {});
    }

private:
    FolderWatch m_watch;
    QEventLoop m_wait;
    QTimer m_timeout;
    QStringList m_landed;
};

// Copies texts with xclip and times each until its clip lands in the clip history's folder.
class Copier
{
public:
    explicit Copier(const QString &folder)
        : m_folder(folder)
        , m_landings(folder)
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
            const QStringList names = m_landings.take(timeoutMs);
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
    Landings m_landings;
    QStringList m_pending;
    QList<qint64> m_started;
};

} // namespace ClipCopier
