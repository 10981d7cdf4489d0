#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// An application of the system, started in the test's X session as a user starts it, for the tests that
// type into the programs people use. What was typed is read from a contents file that the application,
// or the program running in it, writes on every change, in the layout of the target windows (see
// tests/e2e/target/recording.py): the multi-line text under "edit".
class RealApplication
{
public:
    // The program is started with the arguments; its window is found by its WM_CLASS class name.
    RealApplication(QString program, QStringList arguments, QString windowClass, QString contentsPath);
    ~RealApplication();
    RealApplication(const RealApplication &) = delete;
    RealApplication &operator=(const RealApplication &) = delete;

    // The command line of the program that runs in the terminal targets
    // (tests/e2e/target/terminal_reader.py): it reads the keys as a shell's line editor does and writes its
    // text to the contents file.
    static QStringList terminalReader(const QString &contentsPath);

    // Whether the program is installed, so a test can say it skips it.
    bool isInstalled() const;
    // Starts the program in UTF-8, waits until its window is mapped and it has written its contents,
    // activates the window and waits until it is the active one. False, with error() set, when a step
    // fails or times out.
    bool start();
    // Activates the window through the window manager and waits until it is the active one.
    bool focus();
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    QString error() const { return m_error; }
    QString program() const { return m_program; }
    // The multi-line text as last written.
    QString text() const;
    // Waits up to timeoutMs, processing events, until the text is exactly the expected one.
    bool waitForText(const QString &expected, int timeoutMs = 10000) const;

private:
    QJsonObject contents() const;
    bool fail(const QString &error);
    bool findWindow();
    bool isActive() const;

    QString m_program;
    QStringList m_arguments;
    QString m_windowClass;
    QString m_contentsPath;
    QProcess m_process;
    QString m_windowId;
    QString m_error;
};
