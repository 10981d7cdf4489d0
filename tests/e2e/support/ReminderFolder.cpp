/*
 * Works directly on disk in the "Reminders" folder under the application support folder.
 * writeReminder() makes a list folder with a displayname file and wraps the given lines in a
 * VCALENDAR with one VTODO. files() collects every .ics file below, and lists() names the list
 * folders.
 */
#include "ReminderFolder.h"

#include "foundation/AppFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

QString ReminderFolder::path()
{
    return QDir(AppFolders::applicationSupport()).filePath("Reminders");
}

bool ReminderFolder::writeReminder(const QString &list, const QString &uid, const QString &lines)
{
    const QDir folder(path() + "/" + list);
    QFile title(folder.filePath("displayname"));
    QFile file(folder.filePath(uid + ".ics"));
    // The lines go right before END:VTODO, so each must end in CRLF; a write counts as done unless
    // it returns -1.
    return folder.mkpath(".") && title.open(QIODevice::WriteOnly) && title.write(list.toUtf8()) >= 0
        && file.open(QIODevice::WriteOnly)
        && file.write(("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\nUID:" + uid
               + "\r\n" + lines + "END:VTODO\r\nEND:VCALENDAR\r\n")
                          .toUtf8())
        >= 0;
}

QMap<QString, QString> ReminderFolder::files()
{
    QMap<QString, QString> found;
    QDirIterator files(path(), { "*.ics" }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            found.insert(QDir(path()).relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
    }
    return found;
}

QStringList ReminderFolder::lists()
{
    return QDir(path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}
