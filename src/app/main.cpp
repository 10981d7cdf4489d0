#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/PrivateFiles.h"
#include "platform/Platform.h"
#include "ui/shell/CommandLine.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/ServiceProvider.h"
#include "ui/shell/SingleInstance.h"
#include "ui/shell/ZimroAppDelegate.h"
#include "ui/statusitem/StatusItemControl.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <malloc.h>

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Every write of the clip history's archive passes through tens of megabytes of buffers on a writing
// thread. The allocator's default would raise its threshold for mapping large blocks to the largest one
// freed, after which those buffers come from the threads' heaps and stay there, in pieces no other
// thread takes: 100 copies at 10,000 clips doubled the resident memory. With the threshold fixed, large
// blocks keep their own mapping and go back to the system when freed.
void keepLargeBlocksMapped()
{
    constexpr int LargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
}

} // namespace

int main(int argc, char *argv[])
{
    keepLargeBlocksMapped();
    QApplication::setApplicationName(QStringLiteral("Tallowfen"));
    QApplication::setApplicationVersion(QStringLiteral(TALLOWFEN_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("brindlecove.com"));

    // --help and --version answer before the application opens the display: they need none.
    if (const std::optional<QString> answer = CommandLine(argumentsOf(argc, argv)).answer()) {
        fputs(qPrintable(*answer), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Read again without the options the application took for itself (-display, -platform).
    const CommandLine commandLine(QApplication::arguments());
    if (!commandLine.ok()) {
        qCritical("%s", qPrintable(commandLine.error()));
        return 1;
    }
    Logging::setVerbose(commandLine.isVerbose());

    // The user's text is kept private before anything is read or written.
    PrivateFiles::restrictNewFiles();
    PrivateFiles::tighten(AppFolders::preferences());
    PrivateFiles::tighten(AppFolders::applicationSupport());

    // A later start hands its request to the running program and ends.
    SingleInstance instance;
    const QString request = commandLine.request();
    if (instance.sendToRunning(request))
        return 0;
    instance.listen();

    int result = 0;
    {
        ZimroAppDelegate delegate;
        delegate.myMainController()->statusItem()->setKeepsWindow(commandLine.keepsStatusWindow());
        QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, &ZimroAppDelegate::reopen);
        QObject::connect(
            &instance, &SingleInstance::urlRequested, &delegate, &ZimroAppDelegate::handleAppleEvent);
        QObject::connect(
            &instance, &SingleInstance::urlCommandRequested, &delegate, &ZimroAppDelegate::performUrlCommand);
        QObject::connect(&instance, &SingleInstance::addSelectionRequested, &delegate.serviceProvider(),
            &ServiceProvider::addToExpansions);
        // The launch runs inside the event loop, so that a refused trust can quit it. The first start's
        // own request is then served as a later start's would be; a reopen asks nothing of it.
        QTimer::singleShot(0, &delegate, [&delegate, &instance, &request] {
            if (delegate.applicationDidFinishLaunching() && request != SingleInstance::ReopenRequest)
                instance.handleRequest(request);
        });
        result = app.exec();
    }
    Platform::releaseAll();
    return result;
}
