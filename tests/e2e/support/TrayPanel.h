#pragma once

#include <QProcess>
#include <QRect>
#include <QStringList>

// A desktop panel with a notification area, where the program puts its icon; at the bottom right, away
// from the windows that open at the top left. One for each program start, so no icon of an earlier start
// is left in it.
class TrayPanel
{
public:
    ~TrayPanel();

    // Starts the panel and waits for its window; false when it does not come.
    bool start();
    // Clicks the program's icon in the panel, once it is there.
    bool clickTrayIcon() const;

    static QRect windowGeometry(const QString &window);
    // Presses the keys one after another, as a user would.
    static bool keys(const QStringList &names);

private:
    // The program's icon: its window that the panel holds.
    QRect trayIcon() const;

    QProcess m_tray;
    QRect m_trayArea;
};
