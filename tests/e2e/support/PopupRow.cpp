/*
 * Finds the selection popup's row of buttons with xdotool by its window title, reads the row's
 * geometry, and clicks a button by working out where the program lays it out. The button sizes
 * come from the program's own settings and layout code. The click lands at the button's horizontal
 * centre, halfway down the row.
 */
#include "PopupRow.h"

#include "DesktopTools.h"
#include "model/IOSMenuSettingsHolder.h"
#include "ui/popup/TransparentWindow.h"
#include "ui/widgets/IOSMenuButton.h"

#include <QHash>

namespace PopupRow {

QString window()
{
    const auto found
        = DesktopTools::xdotool({ "search", "--onlyvisible", "--name", TransparentWindow::Title });
    // Only the first match is used when several visible windows share the title.
    return found.ok() ? QString::fromLatin1(found.output).split('\n', Qt::SkipEmptyParts).value(0)
                      : QString();
}

QRect geometryOf(const QString &window)
{
    const auto shell = DesktopTools::xdotool({ "getwindowgeometry", "--shell", window });
    QHash<QByteArray, int> values;
    // Each "KEY=value" line fills the map; keys missing from the output read as 0.
    for (const QByteArray &line : shell.output.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        values.insert(pair.value(0), pair.value(1).toInt());
    }
    return { values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT") };
}

bool waitShown(int timeoutMs)
{
    return DesktopTools::waitFor([] { return !window().isEmpty(); }, timeoutMs);
}

bool waitGone(int timeoutMs)
{
    return DesktopTools::waitFor([] { return window().isEmpty(); }, timeoutMs);
}

bool click(const QStringList &titles, const QString &title)
{
    const QString shown = window();
    const qsizetype index = titles.indexOf(title);
    if (shown.isEmpty() || index < 0)
        return false;
    // The program lays its buttons out with the settings' size type, the default one in the tests.
    const int sizeType = IOSMenuSettingsHolder::commonHolder().buttonSizeType();
    QList<QSizeF> sizes;
    // The titles up to and including the target are enough: the last frame laid out from them is
    // the target's.
    for (const QString &each : titles.mid(0, index + 1))
        sizes << IOSMenuSettingsHolder::buttonSizeForType(sizeType, each);
    const QRectF button = IOSMenuButton::buttonFrames(sizes).last();
    const QRect row = geometryOf(shown);
    // Frame coordinates are relative to the row, so they are shifted by the row's X; vertically
    // the click aims at the row's middle.
    const QPoint centre(row.x() + int(button.center().x()), row.y() + row.height() / 2);
    return DesktopTools::xdotool(
        { "mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1" })
        .ok();
}

} // namespace PopupRow
