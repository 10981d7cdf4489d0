#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The reminders' folder of the running program as other programs see it: a
// folder per list with its title in "displayname", a file per reminder.
namespace ReminderFolder {

QString path();
// A list folder of its own with one reminder file holding the lines of its VTODO, as another program
// writes them.
bool writeReminder(const QString &list, const QString &uid, const QString &lines);
// Every reminder file's text, by its path under the reminders' folder ("Home/soon.ics").
QMap<QString, QString> files();
// The names of the list folders.
QStringList lists();

} // namespace ReminderFolder
