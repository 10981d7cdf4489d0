/*
 * Records fatal Qt messages and uncaught exceptions in a timestamped file in the
 * application-support folder. start() puts a message handler in front of the one installed before
 * and replaces the terminate handler. Both write through append(), which creates the folder if
 * needed and then opens, appends to and closes the file for each line.
 */
#include "CrashLog.h"

#include "foundation/AppFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <exception>

namespace {

QtMessageHandler previousHandler = nullptr;

void logFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        CrashLog::append(message);
    // Every message, fatal or not, still reaches the earlier handler, so ordinary logging is
    // unchanged.
    if (previousHandler)
        previousHandler(type, context, message);
}

void logUncaughtException()
{
    QString what = QStringLiteral("unknown exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &exception) {
            what = QString::fromLocal8Bit(exception.what());
        } catch (...) { }
    }
    CrashLog::append(QStringLiteral("Uncaught exception: ") + what);
    std::abort();
}

} // namespace

void CrashLog::start()
{
    // The static's initializer runs once. Without it, a second call would store logFatal as
    // previousHandler, and logFatal would then call itself.
    static const bool started = [] {
        previousHandler = qInstallMessageHandler(logFatal);
        std::set_terminate(logUncaughtException);
        return true;
    }();
    Q_UNUSED(started)
}

QString CrashLog::path()
{
    return AppFolders::applicationSupport() + FileName;
}

void CrashLog::append(const QString &line)
{
    QDir().mkpath(AppFolders::applicationSupport());
    QFile file(path());
    // When the file cannot be opened, the line is dropped and nothing is reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    file.write(
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n'))
            .toUtf8());
}
