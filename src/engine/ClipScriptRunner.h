#pragma once

#include "engine/ScriptRunner.h"
#include "model/ScriptDescription.h"
#include "model/StorageItem.h"

#include <QObject>
#include <QQueue>
#include <optional>

// Runs stored scripts on a clip and keeps what each prints as a new clip at
// the top of the clip history. The interpreters are ScriptRunner's; Python
// and Perl get the paths of the script's file and of the clip's file, Ruby
// and PHP a copy of the script in a file of the data folder, and Shell
// scripts are not run on clips. Runs go one after another and never block
// the program.
class ClipScriptRunner : public QObject
{
    Q_OBJECT

public:
    static inline const QString RubyFileName = QStringLiteral("com.brindlecove.tallowfen.temp.rb");
    static inline const QString PhpFileName = QStringLiteral("com.brindlecove.tallowfen.temp.php");

    using ScriptPtr = QSharedPointer<ScriptDescription>;

    explicit ClipScriptRunner(QObject *parent = nullptr);

    // Every script of that name in every script type, types in registry order, scripts in type order.
    static QList<ScriptPtr> scriptsNamed(const QString &name);
    // The names of every script that has one, in the same order.
    static QStringList scriptNames();
    // Where the copy of a script in the language goes; empty for languages given the script's own file.
    static QString copyPathFor(const QString &languageType);

    // Runs each script of the name on the clip, after the runs asked for before.
    void run(const QString &scriptName, const StorageItemPtr &clip);
    bool isRunning() const { return m_running; }
    void setTimeLimitMs(int limit) { m_timeLimitMs = limit; }

signals:
    // A script could not run here; the message says why, naming its language.
    void refused(const QString &message);
    // A script has ended (or was not run); its output, if any, is already a clip.
    void scriptEnded();

private:
    struct Job
    {
        ScriptPtr script;
        StorageItemPtr clip;
    };

    void startNext();
    // The interpreter's arguments; absent when the script is not run (its language or its copy failed).
    std::optional<QStringList> argumentsFor(const Job &job) const;
    void ended(const Job &job, const ScriptRunner::Outcome &outcome);
    static void keepAsClip(const QString &output);

    QQueue<Job> m_jobs;
    bool m_running = false;
    int m_timeLimitMs = ScriptRunner::TimeLimitMs;
};
