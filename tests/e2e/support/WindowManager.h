#pragma once

#include <QProcess>
#include <QString>

// A window manager (openbox) in the test's X session, as on a user's desktop: applications that
// activate their windows through it (_NET_ACTIVE_WINDOW), or decorate and place them, behave as
// they do for users only with one running.
class WindowManager
{
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Starts it and waits until it has announced itself on the root window. False, with error()
    // set, when it is not installed or does not come up in time.
    bool start();
    void stop();
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_error;
};
