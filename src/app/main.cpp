#include "engine/EngineStarter.h"
#include "platform/linux/QuitOnSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowfen"));
    QApplication::setOrganizationDomain(QStringLiteral("brindlecove.com"));
    QApplication::setQuitOnLastWindowClosed(false);
    QuitOnSignals quitOnSignals;
    EngineStarter engine;
    if (!engine.start())
        return 1;
    return app.exec();
}
