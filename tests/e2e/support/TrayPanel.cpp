/*
 * Starts a trayer notification area of fixed size at a fixed edge and finds the program's tray
 * icon inside it through xdotool. start() waits for the panel's window and keeps its screen
 * rectangle in m_trayArea. clickTrayIcon() polls trayIcon(), which looks among the program's
 * visible windows for one lying inside that rectangle, and clicks its centre. m_trayArea stays
 * empty until start() succeeds, so trayIcon() finds nothing before then.
 */
#include "TrayPanel.h"

#include "DesktopTools.h"

#include <QMap>

TrayPanel::~TrayPanel()
{
    m_tray.terminate();
    // The wait bounds clean-up to three seconds after the SIGTERM from terminate().
    m_tray.waitForFinished(3000);
}

bool TrayPanel::start()
{
    m_tray.start(QStringLiteral("trayer"),
        { "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120", "--heighttype",
            "pixel", "--height", "32", "--SetDockType", "false", "--SetPartialStrut", "false" });
    if (!m_tray.waitForStarted())
        return false;
    QString window;
    if (!DesktopTools::waitFor([&] {
            window = QString::fromLatin1(
                DesktopTools::xdotool({ "search", "--onlyvisible", "--class", "trayer" }).output.trimmed());
            return !window.isEmpty();
        }))
        return false;
    m_trayArea = windowGeometry(window.split('\n').first());
    return !m_trayArea.isEmpty();
}

QRect TrayPanel::windowGeometry(const QString &window)
{
    const DesktopTools::Result shell = DesktopTools::xdotool({ "getwindowgeometry", "--shell", window });
    QMap<QString, int> values;
    // getwindowgeometry --shell prints KEY=value lines; a line that does not split into exactly
    // two parts is skipped, and a missing key reads as 0, giving an empty rectangle that callers
    // treat as no window.
    for (const QByteArray &line : shell.output.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() == 2)
            values.insert(QString::fromLatin1(pair.at(0)), pair.at(1).toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

QRect TrayPanel::trayIcon() const
{
    const DesktopTools::Result windows
        = DesktopTools::xdotool({ "search", "--onlyvisible", "--class", "tallowfen" });
    for (const QByteArray &window : windows.output.trimmed().split('\n')) {
        const QRect geometry = windowGeometry(QString::fromLatin1(window));
        // Only a window wholly inside the panel counts, so a window of the same class elsewhere on
        // screen is passed over.
        if (!geometry.isEmpty() && m_trayArea.contains(geometry))
            return geometry;
    }
    return {};
}

bool TrayPanel::clickTrayIcon() const
{
    QRect icon;
    if (!DesktopTools::waitFor([&] { return !(icon = trayIcon()).isEmpty(); }))
        return false;
    // Without --sync: it would wait for a move that never comes when the pointer is there already.
    const QPoint at = icon.center();
    return DesktopTools::xdotool(
        { "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.2", "click", "1" })
        .ok();
}

bool TrayPanel::keys(const QStringList &names)
{
    return DesktopTools::xdotool(QStringList { "key", "--delay", "150" } + names).ok();
}
