#include "ClipScriptRunner.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "model/StorageRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

ClipScriptRunner::ClipScriptRunner(QObject *parent)
    : QObject(parent)
{ }

QList<ClipScriptRunner::ScriptPtr> ClipScriptRunner::scriptsNamed(const QString &name)
{
    QList<ScriptPtr> scripts;
    for (const StringStoragePtr &storage :
        StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType)) {
        for (const StorageItemPtr &item : storage->storageDescription()) {
            const ScriptPtr script = item.dynamicCast<ScriptDescription>();
            if (script && script->name() == name)
                scripts << script;
        }
    }
    return scripts;
}

QStringList ClipScriptRunner::scriptNames()
{
    QStringList names;
    for (const StringStoragePtr &storage :
        StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType)) {
        for (const StorageItemPtr &item : storage->storageDescription()) {
            const ScriptPtr script = item.dynamicCast<ScriptDescription>();
            const std::optional<QString> name = script ? script->name() : std::nullopt;
            if (name && !name->isEmpty())
                names << *name;
        }
    }
    return names;
}

QString ClipScriptRunner::copyPathFor(const QString &languageType)
{
    if (languageType == ScriptRunner::RubyLanguage)
        return AppFolders::applicationSupport() + RubyFileName;
    if (languageType == ScriptRunner::PHPLanguage)
        return AppFolders::applicationSupport() + PhpFileName;
    return {};
}

void ClipScriptRunner::run(const QString &scriptName, const StorageItemPtr &clip)
{
    if (!clip)
        return;
    for (const ScriptPtr &script : scriptsNamed(scriptName))
        m_jobs.enqueue({ script, clip });
    if (!m_running)
        startNext();
}

void ClipScriptRunner::startNext()
{
    m_running = false;
    while (!m_jobs.isEmpty()) {
        const Job job = m_jobs.dequeue();
        if (const std::optional<QStringList> arguments = argumentsFor(job)) {
            m_running = true;
            ScriptRunner::runWithArguments(
                job.script->languageType(), *arguments, job.script->name().value_or(QString()),
                [this, job](const ScriptRunner::Outcome &outcome) { ended(job, outcome); }, m_timeLimitMs);
            return;
        }
        emit scriptEnded();
    }
}

std::optional<QStringList> ClipScriptRunner::argumentsFor(const Job &job) const
{
    const QString language = job.script->languageType();
    if (language == ScriptRunner::ShellLanguage)
        return std::nullopt;
    // A script that cannot run here still goes to the runner, which answers with the reason.
    if (!ScriptRunner::refusal(language, {}).isEmpty())
        return QStringList();
    if (language == ScriptRunner::PythonLanguage || language == ScriptRunner::PerlLanguage)
        return QStringList { job.script->filePath(), job.clip->filePath() };
    const QString copyPath = copyPathFor(language);
    QDir().mkpath(QFileInfo(copyPath).path());
    QSaveFile copy(copyPath);
    if (copy.open(QIODevice::WriteOnly) && copy.write(job.script->script().value_or(QString()).toUtf8()) >= 0
        && copy.commit())
        return QStringList { copyPath };
    qCWarning(lcEngine).noquote() << "The script could not be copied to" << copyPath << ":"
                                  << copy.errorString();
    return std::nullopt;
}

void ClipScriptRunner::ended(const Job &job, const ScriptRunner::Outcome &outcome)
{
    if (const QString copyPath = copyPathFor(job.script->languageType()); !copyPath.isEmpty())
        QFile::remove(copyPath);
    if (!outcome.refusal.isEmpty())
        emit refused(outcome.refusal);
    else if (outcome.output)
        keepAsClip(*outcome.output);
    emit scriptEnded();
    startNext();
}

void ClipScriptRunner::keepAsClip(const QString &output)
{
    const QList<StringStoragePtr> clipStorages
        = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ClippingsType);
    if (clipStorages.isEmpty())
        return;
    // The output is plain text of this program's making, whatever window is in front when it ends.
    const StringStoragePtr &storage = clipStorages.first();
    storage->setStoragDataType(StringStorage::PlainTextTypePart);
    storage->insertClipData(output.toUtf8(), QVariant(), QCoreApplication::applicationName());
}
