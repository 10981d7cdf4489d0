#include "TestMain.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

TestEnvironment::TestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", m_dir.path().toUtf8());
    QDir(m_dir.path()).mkpath(QStringLiteral(".config"));
    QDir(m_dir.path()).mkpath(QStringLiteral(".local/share"));
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
}

QString TestEnvironment::configHome() const
{
    return m_dir.path() + QStringLiteral("/.config");
}

QString TestEnvironment::dataHome() const
{
    return m_dir.path() + QStringLiteral("/.local/share");
}

namespace {

QtMessageHandler testLogHandler = nullptr;

// The headless platform the tests run on says what it cannot do (raise or
// mask a window, grab the keyboard, dock a tray icon); those notes are about
// the test platform, not about the program.
bool isHeadlessPlatformNote(const QString &message)
{
    static const QRegularExpression notes(QStringLiteral("^This plugin does not support |"
                                                         "No such signal QPlatformNativeInterface::"));
    return notes.match(message).hasMatch();
}

// QtTest forgets the fail-on-warning patterns after every test function and
// data row, so each warning is handed over as one just before QtTest's own
// handler looks at it; a warning the test expects is still taken away by
// QTest::ignoreMessage first. QtTest's lists belong to the main
// thread: a warning from a worker thread is logged but fails nothing.
void failOnUnexpectedWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && QThread::currentThread() == QCoreApplication::instance()->thread()
        && !isHeadlessPlatformNote(message))
        QTest::failOnWarning(
            QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(message))));
    testLogHandler(type, context, message);
}

} // namespace

int runFailingOnWarnings(QObject *test, int argc, char *argv[])
{
    QTest::qInit(test, argc, argv);
    // qInit installed QtTest's handler; qCleanup puts back the one before it.
    testLogHandler = qInstallMessageHandler(failOnUnexpectedWarning);
    const int failures = QTest::qRun();
    QTest::qCleanup();
    return failures;
}
