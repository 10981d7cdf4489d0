#include "engine/EngineStarter.h"
#include "platform/Platform.h"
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
    const int result = app.exec();
    engine.stop();
    // The desktop services hold X connections, clipboard contents and socket notifiers: they go while the
    // application still exists.
    Platform::resetForTesting();
    return result;
}
