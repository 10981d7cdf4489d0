/*
 * Starts a Python script that stands in for the notification service, passing it a log path in a
 * temporary folder. It then reads that log back: notices() parses one tab-separated line per
 * notice, and waitForNotice() polls the log until a notice with the given summary appears.
 */
#include "NotificationStandIn.h"

#include "DesktopTools.h"

#include <QFile>

NotificationStandIn::~NotificationStandIn()
{
    DesktopTools::stopProcess(m_process);
}

bool NotificationStandIn::start()
{
    // Debian's own interpreter, which has the D-Bus bindings (another python3 may come first in PATH).
    m_process.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/notification_standin.py"),
            m_folder.filePath("notices") });
    // Output is gathered across polls, since "ready" may arrive split over several reads.
    QByteArray said;
    return DesktopTools::waitFor([this, &said] {
        said += m_process.readAllStandardOutput();
        // A process that exits before saying "ready" keeps this false, so the wait fails instead
        // of passing.
        return m_process.state() == QProcess::Running && said.contains("ready");
    });
}

QList<NotificationStandIn::Notice> NotificationStandIn::notices() const
{
    QList<Notice> notices;
    QFile log(m_folder.filePath("notices"));
    if (!log.open(QIODevice::ReadOnly))
        return notices;
    // Lines with fewer than six fields, such as the empty one after the final newline, are
    // skipped.
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 6)
            continue;
        // Field 0 is seconds with a fraction: 12.5 becomes 12500 milliseconds.
        notices.append({ QDateTime::fromMSecsSinceEpoch(qint64(fields.at(0).toDouble() * 1000)),
            QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2)), fields.at(3).toInt(),
            QString::fromUtf8(fields.at(4)), QString::fromUtf8(fields.at(5)) });
    }
    return notices;
}

std::optional<NotificationStandIn::Notice> NotificationStandIn::waitForNotice(
    const QString &summary, int timeoutMs) const
{
    std::optional<Notice> found;
    DesktopTools::waitFor(
        [&] {
            for (const Notice &notice : notices()) {
                // When several notices share the summary, the last one logged wins.
                if (notice.summary == summary)
                    found = notice;
            }
            return found.has_value();
        },
        timeoutMs);
    return found;
}
