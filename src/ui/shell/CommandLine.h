#pragma once

#include <QString>
#include <QStringList>

// What the program was started with: its options, and a URL that the desktop
// hands over. Options are never taken for the URL.
class CommandLine
{
public:
    static inline const QString StatusWindowOption = QStringLiteral("status-window");

    // The arguments as the process got them, the program's name first.
    explicit CommandLine(const QStringList &arguments);

    // False when the arguments hold an option the program does not know; error() says which.
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // --status-window: the status item stays a window even where the desktop has a tray.
    bool keepsStatusWindow() const { return m_keepsStatusWindow; }
    // What to hand to a program that runs already: the URL when one was given, else a reopen.
    QString request() const;

private:
    QString m_error;
    bool m_keepsStatusWindow = false;
    QString m_url;
};
