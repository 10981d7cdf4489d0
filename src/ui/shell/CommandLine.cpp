#include "CommandLine.h"

#include "ui/shell/SingleInstance.h"

#include <QCommandLineParser>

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
    parser.addOptions({ statusWindow, openUrl, addSelection });
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("A URL to hand to the program."));
    if (!parser.parse(arguments)) {
        m_error = parser.errorText();
        return;
    }
    m_keepsStatusWindow = parser.isSet(statusWindow);

    QStringList requests;
    for (const QString &url : parser.positionalArguments())
        requests << SingleInstance::UrlRequestPrefix + url;
    for (const QString &url : parser.values(openUrl))
        requests << SingleInstance::OpenUrlRequestPrefix + url;
    if (parser.isSet(addSelection))
        requests << SingleInstance::AddSelectionRequest;
    if (requests.size() > 1)
        m_error = OneRequestError;
    else if (!requests.isEmpty())
        m_request = requests.first();
}

QString CommandLine::request() const
{
    return m_request;
}
