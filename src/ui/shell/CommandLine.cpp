/*
 * Parses the start arguments once, in the constructor, with QCommandLineParser and keeps the
 * outcome: an error, a help or version text to print, the two flags, and the single request to
 * hand to a running instance. The parse stops at the first of these that applies. So after an
 * error or an answer, both flags stay false and the request stays a reopen.
 */
#include "CommandLine.h"

#include "ui/shell/SingleInstance.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The parser names the program after the running application, or "<executable_name>" before there is one.
QString helpText(const QCommandLineParser &parser, const QString &programName)
{
    static const QString usage = QStringLiteral("Usage: ");
    QString text = parser.helpText();
    // The program's name starts right after "Usage: " and ends at the next space. For "Usage:
    // tallowfen [options]", start is 7 and the space is at 16, so the 9 characters in between are
    // replaced with programName.
    const qsizetype start = text.indexOf(usage) + usage.size();
    return text.replace(start, text.indexOf(QLatin1Char(' '), start) - start, programName);
}

} // namespace

// A request starts as a reopen, so a start that asks for nothing still wakes the running instance.
CommandLine::CommandLine(const QStringList &arguments)
    : m_request(SingleInstance::ReopenRequest)
{
    QCommandLineParser parser;
    const QCommandLineOption statusWindow(StatusWindowOption,
        QStringLiteral("Show the status item in a window of its own, even where the desktop has a tray."));
    const QCommandLineOption openUrl(OpenUrlOption,
        QStringLiteral("Hand a URL of the program's schemes to the program."), QStringLiteral("url"));
    const QCommandLineOption addSelection(
        AddSelectionOption, QStringLiteral("Make a new shortcut of the text selected in any program."));
    const QCommandLineOption verbose(VerboseOption,
        QStringLiteral("Log what the program does, not only warnings and errors (QT_LOGGING_RULES still "
                       "decides over both)."));
    parser.setApplicationDescription(QStringLiteral("A tray text tool: typed abbreviations become stored "
                                                    "snippets, and every copy is kept as a clip."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions({ statusWindow, openUrl, addSelection, verbose });
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("A URL to hand to the program."));
    // An unknown option or an option missing its value ends the parse here with the parser's own
    // message, and nothing else is read.
    if (!parser.parse(arguments)) {
        m_error = parser.errorText();
        return;
    }
    // The option that addHelpOption returns does not cover --help-all, so that name is checked
    // separately.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The name shown is the file name of the first argument, without its folder.
        m_answer = helpText(parser, QFileInfo(arguments.value(0)).fileName());
        return;
    }
    if (parser.isSet(version)) {
        m_answer = QCoreApplication::applicationName() + QLatin1Char(' ')
            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return;
    }
    m_keepsStatusWindow = parser.isSet(statusWindow);
    m_verbose = parser.isSet(verbose);

    QStringList requests;
    for (const QString &url : parser.positionalArguments())
        requests << SingleInstance::UrlRequestPrefix + url;
    for (const QString &url : parser.values(openUrl))
        requests << SingleInstance::OpenUrlRequestPrefix + url;
    if (parser.isSet(addSelection))
        requests << SingleInstance::AddSelectionRequest;
    // Positional URLs, --open-url values and --add-selection are counted together. Two URLs, or a
    // URL and --add-selection, give the error, and the request stays a reopen.
    if (requests.size() > 1)
        m_error = OneRequestError;
    else if (!requests.isEmpty())
        m_request = requests.first();
}

QString CommandLine::request() const
{
    return m_request;
}
