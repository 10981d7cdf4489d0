#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// Starts and watches an end-to-end target window (see tests/e2e/target/) in
// the test's X session: a one-line field above a multi-line one, made with Qt,
// GTK 3 or Tk, or a terminal whose one field is its multi-line text. The
// program writes its contents to a file on every change; the accessors read
// that file.
class TargetWindow
{
public:
    enum class Toolkit { Qt, Gtk, Tk, Terminal };
    enum class Field { LineEdit, TextEdit };

    // The Qt program's WM_CLASS instance name.
    static constexpr const char *WindowClass = "tallowfen-e2e-target";

    explicit TargetWindow(Toolkit toolkit = Toolkit::Qt)
        : m_toolkit(toolkit)
    { }
    ~TargetWindow();
    TargetWindow(const TargetWindow &) = delete;
    TargetWindow &operator=(const TargetWindow &) = delete;

    // Starts the program with the given field focused, waits until its window
    // is mapped, gives it the input focus and waits until it is active.
    // Another WM_CLASS instance name makes it pass for another program
    // ("xterm", say); empty keeps the toolkit's own. A terminal has only the
    // multi-line field. False, with error() set, when any step fails or times out.
    bool start(Field focused = Field::LineEdit, const QString &instanceName = {});
    // Options handed to the program when it starts (see tests/e2e/target/), for the GTK and Tk targets.
    void setOptions(const QStringList &options) { m_options = options; }
    // Starts the window with its one-line field focused, types the words, waits until the field shows
    // the text (surrounding blanks aside) and stops the window again.
    bool showsTyped(const QString &words, const QString &expected);
    // Gives the window the input focus again (xdotool windowfocus) and waits until it is active.
    bool focus();
    void stop();

    // Empties the focused field as a user would (select all and erase; Ctrl+U in the terminal) and waits
    // until it is empty.
    bool clear(Field field);
    // Selects all of the focused field's text with the toolkit's key; the field then holds the X PRIMARY
    // selection. False in the terminal, which selects only with the mouse.
    bool selectAll();

    QString error() const { return m_error; }
    // The X window id, in decimal as xdotool prints it.
    QString windowId() const { return m_windowId; }

    // The contents as last written by the program.
    QString text(Field field) const;
    QString lineText() const;
    QString editText() const;
    bool isActive() const;

    // Wait up to timeoutMs, processing events, until the field holds exactly the text.
    bool waitForText(Field field, const QString &expected, int timeoutMs = 5000) const;
    bool waitForLineText(const QString &expected, int timeoutMs = 5000) const;
    bool waitForEditText(const QString &expected, int timeoutMs = 5000) const;

    static QString toolkitName(Toolkit toolkit);

private:
    QJsonObject contents() const;
    bool fail(const QString &error);
    bool findWindow();
    void startProgram(Field focused, const QString &contentsPath);

    Toolkit m_toolkit;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_instanceName;
    QStringList m_options;
    QString m_windowId;
    QString m_error;
};
