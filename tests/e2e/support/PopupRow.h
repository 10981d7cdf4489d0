#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// The selection popup's row of buttons as a user sees it on the screen of the test's session.
namespace PopupRow {

// The row's window while it is on screen; empty otherwise.
QString window();
QRect geometryOf(const QString &window);
// Waits until the row is on screen.
bool waitShown(int timeoutMs);
// Waits until no row is on screen.
bool waitGone(int timeoutMs);

// Clicks the button of the title with the mouse; `titles` are the row's buttons from the left up to it
// at least, which place it. False when no row is on screen.
bool click(const QStringList &titles, const QString &title);

} // namespace PopupRow
