#include "CommandLine.h"

#include "ui/shell/SingleInstance.h"

#include <QCommandLineParser>

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption statusWindow(StatusWindowOption,
        QStringLiteral("Show the status item in a window of its own, even where the desktop has a tray."));
    parser.addOption(statusWindow);
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("A URL to hand to the program."));
    if (!parser.parse(arguments)) {
        m_error = parser.errorText();
        return;
    }
    m_keepsStatusWindow = parser.isSet(statusWindow);
    m_url = parser.positionalArguments().value(0);
}

QString CommandLine::request() const
{
    return m_url.isEmpty() ? SingleInstance::ReopenRequest : SingleInstance::UrlRequestPrefix + m_url;
}
