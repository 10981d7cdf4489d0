#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the program was started with: its options, and a URL that the desktop
// hands over. Options are never taken for the URL. A start asks for one
// thing at most: a URL, the URL command or a shortcut of the selected text.
class CommandLine
{
public:
    static inline const QString StatusWindowOption = QStringLiteral("status-window");
    static inline const QString OpenUrlOption = QStringLiteral("open-url");
    static inline const QString AddSelectionOption = QStringLiteral("add-selection");
    static inline const QString VerboseOption = QStringLiteral("verbose");
    static inline const QString OneRequestError
        = QStringLiteral("Give only one of a URL, --open-url and --add-selection.");

    // The arguments as the process got them, the program's name first. Read before the program
    // reaches for a display, so that --help and --version answer without one.
    explicit CommandLine(const QStringList &arguments);

    // False when the arguments hold an option the program does not know, or ask for two things;
    // error() says what is wrong.
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // --status-window: the status item stays a window even where the desktop has a tray.
    bool keepsStatusWindow() const { return m_keepsStatusWindow; }
    // --verbose: the program logs what it does, not only warnings and errors.
    bool isVerbose() const { return m_verbose; }
    // What --help or --version ask for: a text to print instead of starting the program.
    const std::optional<QString> &answer() const { return m_answer; }
    // What to hand to a program that runs already: the URL, the URL command (--open-url) or
    // the shortcut of the selected text (--add-selection) when asked for, else a reopen.
    QString request() const;

private:
    QString m_error;
    bool m_keepsStatusWindow = false;
    bool m_verbose = false;
    std::optional<QString> m_answer;
    QString m_request;
};
