#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// An application of the system (a browser, an office suite, an editor), started in the test's X session,
// with profiles and settings the test wrote, and watched through its main window, found by its title.
// It is stopped with its children when the object goes away.
class TitledApplication
{
public:
    static constexpr int StartTimeoutMs = 90'000;

    TitledApplication(const QString &program, const QStringList &arguments);
    ~TitledApplication();
    TitledApplication(const TitledApplication &) = delete;
    TitledApplication &operator=(const TitledApplication &) = delete;

    // Whether the program is installed: a test skips an application that is not.
    bool isInstalled() const;
    void setEnvironment(const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
    }
    // Starts the program and waits until a window whose title matches is shown, then activates it.
    // False, with error() set, when any step fails or times out.
    bool start(const QRegularExpression &title);
    // Activates the window through the window manager and waits until it has the focus.
    bool activate();
    void stop();

    QString error() const { return m_error; }
    QString windowId() const { return m_windowId; }
    // The window's title as it is now.
    QString title() const;

private:
    bool fail(const QString &error);
    bool findWindow(const QRegularExpression &title);

    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    QString m_windowId;
    QString m_error;
};
