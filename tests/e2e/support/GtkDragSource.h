#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A GTK 3 window of another program (tests/e2e/target/gtk_drag_source.py)
// that the user drags text out of: it offers the given MIME types with their
// data and tells which of them the drop target fetched and how the drag
// ended. The drag itself is the user's: the button pressed on the window, the
// pointer moved in steps and the button let go over the drop target, all
// through xdotool, so the two programs talk XDND as they would on a desktop.
class GtkDragSource
{
public:
    using Offers = QList<std::pair<QString, QByteArray>>;

    // How a drag ended, as GTK tells the source: "dropped" when the target took it, "failed: <why>"
    // when not.
    static inline const QString Dropped = QStringLiteral("dropped");

    ~GtkDragSource();

    // Starts the program with the offers and waits for its window; false, with error() set, when it does
    // not come.
    bool start(const Offers &offers);
    void stop();
    QString error() const { return m_error; }

    // Drags from the middle of the window to the point of the screen and lets go there once the target
    // there takes the drag (or after a while, when it does not); false when xdotool failed.
    bool dragTo(const QPoint &target) const;
    // Waits until the drag has ended and gives how; empty when it did not end in time.
    QString waitForResult() const;
    // The MIME types the drop target asked for, in order.
    QStringList fetchedTypes() const;

private:
    QString findWindow() const;
    QJsonObject state() const;
    bool fail(const QString &error);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_windowId;
    QString m_error;
};
