#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Runs a stored script in the interpreter of its language as a child
// process, without blocking the program: the answer arrives through a
// callback when the script has ended. Standard input is empty, standard error
// goes to the log, the text is handed over and the output read as UTF-8. A
// script that runs past the time limit is killed with everything it started.
//
// AppleScript has no interpreter on Linux and Swift no Debian package: such
// scripts, and scripts whose interpreter is not installed, are refused with a
// message that names the language. Their language stays as it is stored.
class ScriptRunner
{
public:
    static inline const QString AppleScriptLanguage = QStringLiteral("AppleScript");
    static inline const QString ShellLanguage = QStringLiteral("Shell");
    static inline const QString PythonLanguage = QStringLiteral("Python");
    static inline const QString SwiftLanguage = QStringLiteral("Swift");
    static inline const QString RubyLanguage = QStringLiteral("Ruby");
    static inline const QString PerlLanguage = QStringLiteral("Perl");
    static inline const QString PHPLanguage = QStringLiteral("PHP");

    static inline const QString UnsupportedMessage
        = QStringLiteral("%1 scripts cannot run on Linux. The script \"%2\" was not run.");
    static inline const QString MissingInterpreterMessage
        = QStringLiteral("%1 scripts need \"%2\", which is not installed. The script \"%3\" was not run.");
    static inline const QString UnknownLanguageMessage
        = QStringLiteral("The script \"%2\" is in the unknown language \"%1\" and was not run.");

    static constexpr int TimeLimitMs = 30'000;

    struct Outcome
    {
        // What the script printed; absent when it printed nothing, failed, ran too long or was refused.
        std::optional<QString> output;
        // Why the script was not run at all, naming its language; empty when it ran.
        QString refusal;
    };
    using Done = std::function<void(const Outcome &)>;

    // How a language is run: the interpreter's name and whether the script goes to it in a file (else it
    // follows the option). Absent for a language that cannot run here.
    struct Interpreter
    {
        QString program;
        QString option;
        QString fileSuffix;
    };
    static std::optional<Interpreter> interpreterFor(const QString &languageType);

    // Why a script in the language cannot run here, naming the language; empty when it can.
    static QString refusal(const QString &languageType, const QString &name);

    // Starts the script named `name`; `done` is called once, on the main thread, after this call has
    // returned, also for a refused script.
    static void run(const QString &languageType, const QString &script, const QString &name, Done done,
        int timeLimitMs = TimeLimitMs);
    // As run(), but the interpreter gets these arguments instead of the script (the caller has put the
    // script where the arguments point).
    static void runWithArguments(const QString &languageType, const QStringList &arguments,
        const QString &name, Done done, int timeLimitMs = TimeLimitMs);
};
