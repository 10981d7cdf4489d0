#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// Starts and watches the end-to-end target window (a line edit above a text
// edit, see tests/e2e/target/) in the test's X session. The program writes
// its contents to a file on every change; the accessors read that file.
class TargetWindow
{
public:
    enum class Field { LineEdit, TextEdit };

    // The program's WM_CLASS instance name.
    static constexpr const char *WindowClass = "tallowfen-e2e-target";

    TargetWindow() = default;
    ~TargetWindow();
    TargetWindow(const TargetWindow &) = delete;
    TargetWindow &operator=(const TargetWindow &) = delete;

    // Starts the program with the given field focused, waits until its window
    // is mapped, gives it the input focus and waits until it is active.
    // False, with error() set, when any step fails or times out.
    bool start(Field focused = Field::LineEdit);
    // Gives the window the input focus again (xdotool windowfocus) and waits until it is active.
    bool focus();
    void stop();

    QString error() const { return m_error; }
    // The X window id, in decimal as xdotool prints it.
    QString windowId() const { return m_windowId; }

    // The contents as last written by the program.
    QString lineText() const;
    QString editText() const;
    bool isActive() const;

    // Wait up to timeoutMs, processing events, until the field holds exactly the text.
    bool waitForLineText(const QString &expected, int timeoutMs = 5000) const;
    bool waitForEditText(const QString &expected, int timeoutMs = 5000) const;

private:
    QJsonObject contents() const;
    bool fail(const QString &error);
    bool findWindow();

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_windowId;
    QString m_error;
};
