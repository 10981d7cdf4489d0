#include "ClipboardHistoryManager.h"

#include "engine/CustomEvent.h"
#include "foundation/Logging.h"
#include "model/ClipDigestIndex.h"
#include "model/HistoryClips.h"
#include "model/StorageRegistry.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <memory>
#include <optional>

namespace {

bool isSecret(const Pasteboard::Read &read)
{
    if (!read.types.contains(ClipboardHistoryManager::PasswordHintType))
        return false;
    // A hint that could not be read is taken for a secret: better one clip lost than a password kept.
    const QByteArray hint = read.contents.data(ClipboardHistoryManager::PasswordHintType);
    return hint.isEmpty() || hint.trimmed() == ClipboardHistoryManager::SecretHint;
}

// Whether the copy's markup may point at a file on the disk, which is read when its text is made.
bool refersToFiles(const PasteboardContents &contents)
{
    return contents.data(PasteboardContents::HtmlType).contains("file:");
}

} // namespace

struct ClipboardHistoryManager::PendingRecord
{
    QString application;
    QStringList types;
    std::optional<ClipText> chosen;
    bool ready = false;
};

ClipboardHistoryManager::ClipboardHistoryManager(CustomEvent &pasteQueue, QObject *parent)
    : QObject(parent)
    , m_pasteQueue(pasteQueue)
{
    connect(&m_trackingTimer, &QTimer::timeout, this, &ClipboardHistoryManager::askClipboard);
}

void ClipboardHistoryManager::startTracking()
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    m_syncingCounter = pasteboard.changeCount();
    m_tracking = true;
    connect(&pasteboard, &Pasteboard::changed, this, &ClipboardHistoryManager::askClipboard,
        Qt::UniqueConnection);
    if (!pasteboard.announcesChanges())
        m_trackingTimer.start(PollIntervalMs);
}

void ClipboardHistoryManager::increasePasteboardChangeCounterManually()
{
    ++m_syncingCounter;
}

void ClipboardHistoryManager::takeUnseenChange()
{
    if (isTracking())
        ask(true);
}

void ClipboardHistoryManager::ask(bool recordAfterPastes)
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    const qint64 changeCount = pasteboard.changeCount();
    if (changeCount == m_syncingCounter)
        return;
    m_syncingCounter = changeCount;
    // What the program wrote itself (a paste, a clipboard put back) is no copy of the user's.
    if (pasteboard.ownsContents())
        return;
    // The copy was made in the application in front now. By the time its owner has answered, another
    // may be: this program's window, which the hot key that copies the selection opens.
    const QString application = Platform::get<Workspace>().activeApplication().name;
    pasteboard.read(QStringList { PasteboardContents::HtmlType } + HistoryClips::TextTypes
            + QStringList { PasswordHintType },
        this, [this, recordAfterPastes, application](const Pasteboard::Read &read) {
            if (!recordAfterPastes) {
                record(read, application);
                return;
            }
            QPointer<ClipboardHistoryManager> manager(this);
            m_pasteQueue.afterPastes([manager, read, application] {
                if (manager)
                    manager->record(read, application);
            });
        });
}

void ClipboardHistoryManager::keepAsClip(const PasteboardContents &contents)
{
    Pasteboard::Read read;
    read.types = contents.types();
    read.contents = contents;
    record(read, Platform::get<Workspace>().activeApplication().name);
}

void ClipboardHistoryManager::record(const Pasteboard::Read &read, const QString &application)
{
    if (!read.ok()) {
        qCInfo(lcEngine) << "the clipboard could not be read for the clip history:" << read.error;
        return;
    }
    if (isSecret(read))
        return;
    auto pending = std::make_shared<PendingRecord>();
    pending->application = application;
    pending->types = read.types;
    m_pending.push_back(pending);
    if (!refersToFiles(read.contents)) {
        pending->chosen = HistoryClips::clipText(read.contents);
        pending->ready = true;
        storeReady();
        return;
    }
    QThreadPool::globalInstance()->start(
        [manager = QPointer<ClipboardHistoryManager>(this), pending, contents = read.contents] {
            std::optional<ClipText> chosen = HistoryClips::clipText(contents);
            QMetaObject::invokeMethod(
                qApp,
                [manager, pending, chosen = std::move(chosen)] {
                    pending->chosen = chosen;
                    pending->ready = true;
                    if (manager)
                        manager->storeReady();
                },
                Qt::QueuedConnection);
        });
}

void ClipboardHistoryManager::storeReady()
{
    // Copies made while the clip history is still being read wait for it, so they end up above it.
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    if (waitsFor(registry, registry.isLoaded(), &StorageRegistry::whenLoaded))
        return;
    ClipDigestIndex &index = ClipDigestIndex::instance();
    if (waitsFor(index, !index.isLearning(), &ClipDigestIndex::whenLearnt))
        return;
    while (!m_pending.empty() && m_pending.front()->ready) {
        const std::shared_ptr<PendingRecord> pending = m_pending.front();
        m_pending.pop_front();
        store(*pending);
    }
}

template<class Source>
bool ClipboardHistoryManager::waitsFor(
    Source &source, bool ready, void (Source::*when)(QObject *, std::function<void()>))
{
    if (ready)
        return false;
    // One wake-up is enough; one arranged with a source that has gone since is arranged again.
    if (m_waitingOn != &source) {
        m_waitingOn = &source;
        (source.*when)(this, [this] {
            m_waitingOn = nullptr;
            storeReady();
        });
    }
    return true;
}

void ClipboardHistoryManager::store(const PendingRecord &pending)
{
    if (!pending.chosen)
        return;
    const ClipText &chosen = *pending.chosen;
    if (HistoryClips::addClip(chosen, pending.types, pending.application))
        emit clipRecorded(QString::number(chosen.text.convertToString().size()));
}
