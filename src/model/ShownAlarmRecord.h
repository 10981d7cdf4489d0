#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

// When the alarms of reminders the store cannot write back were last shown. Such an item keeps no
// acknowledgement of its own, so the program keeps it in a property list in its data folder, written at
// once, and such an alarm fires once across restarts as the others do. A record that cannot be read is
// moved aside and the program starts a new one.
class ShownAlarmRecord
{
public:
    static inline const QString FileName = QStringLiteral("ShownReminderAlarms.plist");

    // Reads the record in the data folder.
    ShownAlarmRecord();

    // When the alarm of the key was last shown; invalid when never.
    QDateTime shown(const QString &key) const { return m_shown.value(key); }
    void setShown(const QString &key, const QDateTime &when);
    // Forgets the alarms of the keys not given, those of reminders that were removed or completed.
    void keepOnly(const QSet<QString> &keys);

private:
    static QString path();
    void save() const;

    QHash<QString, QDateTime> m_shown;
};
