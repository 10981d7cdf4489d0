/*
 * Runs a user's script through an installed interpreter and reports the result through a callback.
 * Each run is a ScriptRun parented to the application. It checks the language, passes the source
 * on the command line or in a temporary file, and starts the process in its own group under a time
 * limit. It answers at most once, with the output, with nothing on failure or with a refusal
 * message, and then deletes itself. Every answer arrives after run() or runWithArguments() has
 * returned.
 */
#include "ScriptRunner.h"

#include "foundation/Logging.h"
#include "foundation/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTimer>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One running script. It deletes itself once it has answered.
class ScriptRun : public QObject
{
public:
    // Parented to the application, so a run still going at quit is destroyed with it.
    ScriptRun(const QString &name, ScriptRunner::Done done, int timeLimitMs)
        : QObject(QCoreApplication::instance())
        , m_name(name)
        , m_done(std::move(done))
    {
        m_timeLimit.setSingleShot(true);
        m_timeLimit.setInterval(timeLimitMs);
        connect(&m_timeLimit, &QTimer::timeout, this, &ScriptRun::stopForTime);
    }

    // At quit: a script still running ends with everything it started, unanswered.
    ~ScriptRun() override
    {
        // Disconnecting first keeps the kill below from calling ended() or the error handler on an
        // object being destroyed.
        m_process.disconnect(this);
        if (m_process.state() == QProcess::NotRunning)
            return;
        killGroup();
        m_process.waitForFinished(1000);
    }

    void start(const QString &program, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes Python write its output as UTF-8, which ended() requires.
        environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
        m_process.setProcessEnvironment(environment);
        // A script that reads input sees end of file at once instead of waiting out the time
        // limit.
        m_process.setStandardInputFile(QProcess::nullDevice());
        // Its own process group, so that the time limit also ends what the script started; and the
        // user's own umask, not the one that keeps our files private.
        m_process.setChildProcessModifier([umask = PrivateFiles::inheritedUmask()] {
            ::setpgid(0, 0);
            ::umask(umask);
        });
        connect(&m_process, &QProcess::readyReadStandardError, this, &ScriptRun::logErrors);
        connect(&m_process, &QProcess::finished, this, &ScriptRun::ended);
        // Queued, so that a start that fails at once still answers after run() has returned.
        connect(
            &m_process, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                qCWarning(lcEngine).noquote()
                    << "The script" << m_name << "could not start:" << m_process.errorString();
                answer({});
            },
            Qt::QueuedConnection);
        m_timeLimit.start();
        m_process.start(program, arguments);
    }

    // Keeps the script's file until the run ends.
    bool writeFile(const QString &script, const QString &suffix)
    {
        // QTemporaryFile replaces the XXXXXX with a unique part; the suffix keeps the extension
        // the interpreter expects.
        m_file = std::make_unique<QTemporaryFile>(
            QDir::tempPath() + QStringLiteral("/tallowfen-script-XXXXXX") + suffix);
        // write returns -1 on failure. The flush makes the text reach the file before the
        // interpreter opens it.
        if (m_file->open() && m_file->write(script.toUtf8()) >= 0 && m_file->flush())
            return true;
        qCWarning(lcEngine).noquote()
            << "The script" << m_name << "could not be written to a file:" << m_file->errorString();
        return false;
    }

    QString filePath() const { return m_file->fileName(); }

    void answer(const ScriptRunner::Outcome &outcome)
    {
        m_timeLimit.stop();
        // exchange empties m_done before calling it, so a second answer, such as a finish after a
        // timeout, calls nothing.
        if (m_done)
            std::exchange(m_done, {})(outcome);
        deleteLater();
    }

private:
    void logErrors()
    {
        const QString errors = QString::fromUtf8(m_process.readAllStandardError()).trimmed();
        if (!errors.isEmpty())
            qCWarning(lcEngine).noquote() << "The script" << m_name << "wrote:" << errors;
    }

    void ended(int exitCode, QProcess::ExitStatus status)
    {
        logErrors();
        if (!m_done)
            return; // stopped for time
        if (status != QProcess::NormalExit || exitCode != 0) {
            qCWarning(lcEngine).noquote() << "The script" << m_name << "failed with exit code" << exitCode;
            answer({});
            return;
        }
        // Strict decoding, so output that is not UTF-8 is reported rather than passed on with
        // replacement characters.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString output = decoder(m_process.readAllStandardOutput());
        if (decoder.hasError()) {
            qCWarning(lcEngine).noquote() << "The output of the script" << m_name << "is not UTF-8";
            answer({});
            return;
        }
        // Empty output answers with no text.
        answer({ output.isEmpty() ? std::nullopt : std::optional(output), {} });
    }

    void stopForTime()
    {
        qCWarning(lcEngine).noquote() << "The script" << m_name << "ran longer than"
                                      << m_timeLimit.interval() / 1000.0 << "seconds and was stopped";
        // The group is killed before answering. A finished signal that arrives afterwards finds
        // m_done empty and only logs stderr.
        killGroup();
        answer({});
    }

    // While the script runs: it and everything it started.
    void killGroup()
    {
        const qint64 pid = m_process.processId();
        // The negative pid addresses the whole process group, which setpgid made equal to the
        // script's pid. A pid of 0 (not started) is skipped, since kill with 0 would signal this
        // program's own group.
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
    }

    QString m_name;
    ScriptRunner::Done m_done;
    QProcess m_process;
    QTimer m_timeLimit;
    std::unique_ptr<QTemporaryFile> m_file;
};

} // namespace

// Inline interpreters get the source after their option; file interpreters get only the file path.
// Any other language gives nullopt.
std::optional<ScriptRunner::Interpreter> ScriptRunner::interpreterFor(const QString &languageType)
{
    if (languageType == ShellLanguage)
        return Interpreter { QStringLiteral("bash"), QStringLiteral("-c"), {} };
    if (languageType == PythonLanguage)
        return Interpreter { QStringLiteral("python3"), QStringLiteral("-c"), {} };
    if (languageType == PerlLanguage)
        return Interpreter { QStringLiteral("perl"), QStringLiteral("-e"), {} };
    // Ruby reads a file as UTF-8 whatever the locale; PHP needs a file for its <?php tags.
    if (languageType == RubyLanguage)
        return Interpreter { QStringLiteral("ruby"), {}, QStringLiteral(".rb") };
    if (languageType == PHPLanguage)
        return Interpreter { QStringLiteral("php"), {}, QStringLiteral(".php") };
    return std::nullopt;
}

// The reason a script cannot run here, or empty when it can. Two languages are refused outright,
// then unknown ones, then known ones whose interpreter is not found on PATH.
QString ScriptRunner::refusal(const QString &languageType, const QString &name)
{
    if (languageType == AppleScriptLanguage || languageType == SwiftLanguage)
        return UnsupportedMessage.arg(languageType, name);
    const auto interpreter = interpreterFor(languageType);
    if (!interpreter)
        return UnknownLanguageMessage.arg(languageType, name);
    if (QStandardPaths::findExecutable(interpreter->program).isEmpty())
        return MissingInterpreterMessage.arg(languageType, interpreter->program, name);
    return {};
}

namespace {

// Answers a script that cannot run here with the reason, after the caller has returned; true when it did.
bool answeredRefusal(ScriptRun *run, const QString &languageType, const QString &name)
{
    const QString refusal = ScriptRunner::refusal(languageType, name);
    if (refusal.isEmpty())
        return false;
    qCWarning(lcEngine).noquote() << refusal;
    // Deferred, with the run as context, so done is never called inside the caller.
    QTimer::singleShot(0, run, [run, refusal] { run->answer({ {}, refusal }); });
    return true;
}

} // namespace

void ScriptRunner::run(
    const QString &languageType, const QString &script, const QString &name, Done done, int timeLimitMs)
{
    // Made first, so every path, a refusal included, answers through it and is deleted with it.
    auto *run = new ScriptRun(name, std::move(done), timeLimitMs);
    if (answeredRefusal(run, languageType, name))
        return;
    // A passed refusal check means interpreterFor knew the language, so the optional is set.
    const Interpreter interpreter = *interpreterFor(languageType);
    QStringList arguments;
    if (interpreter.fileSuffix.isEmpty()) {
        // The source is one argument, not parsed by a shell here, as in bash -c followed by the
        // whole source.
        arguments = { interpreter.option, script };
    } else if (run->writeFile(script, interpreter.fileSuffix)) {
        arguments = { run->filePath() };
    } else {
        // A file that could not be written answers with nothing, again after the call returns.
        QTimer::singleShot(0, run, [run] { run->answer({}); });
        return;
    }
    run->start(interpreter.program, arguments);
}

// Starts the language's interpreter with the caller's arguments as given, adding no option or
// file.
void ScriptRunner::runWithArguments(const QString &languageType, const QStringList &arguments,
    const QString &name, Done done, int timeLimitMs)
{
    auto *run = new ScriptRun(name, std::move(done), timeLimitMs);
    if (!answeredRefusal(run, languageType, name))
        run->start(interpreterFor(languageType)->program, arguments);
}
