#pragma once

#include "platform/Platform.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>

// The application of the window the user works in.
struct ActiveApplication
{
    QString name; // the program's name for it, see ApplicationNames
    QString windowClass; // the class part of the window's WM_CLASS
    qint64 pid = 0; // 0 when the window does not tell
    bool isSelf = false; // the window is one of this program's own
    // The display connection that made the window: every window of one program shares it. 0 when unknown.
    quint32 client = 0;

    bool operator==(const ActiveApplication &) const = default;
};

// The desktop around the program: which application is in front, where the
// screen and the pointer are, and opening links.
class Workspace
{
public:
    virtual ~Workspace() = default;

    // The application of the active window; all empty when no window is active.
    // Cheap enough to ask on every key.
    virtual ActiveApplication activeApplication() = 0;

    // The application of the top-level window under the pointer; all empty over the bare desktop.
    virtual ActiveApplication applicationUnderPointer() = 0;
    // The name of the pointer's current shape ("text", "xterm", "left_ptr", ...); empty when it has none.
    virtual QString cursorName() = 0;

    virtual QRect primaryScreenGeometry() const = 0;
    virtual QPoint pointerPosition() const = 0;

    // Opens the link with the user's preferred application; false when none could.
    virtual bool openUrl(const QUrl &url) = 0;
};

template<> std::unique_ptr<Workspace> Platform::createDefault<Workspace>();
