#include "ClipboardHistoryManager.h"

#include "engine/CustomEvent.h"
#include "foundation/Logging.h"
#include "foundation/Singletons.h"
#include "model/ClipDigestIndex.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>
#include <memory>
#include <optional>

namespace {

std::unique_ptr<ClipboardHistoryManager> &instance()
{
    static std::unique_ptr<ClipboardHistoryManager> manager;
    return manager;
}

const QStringList TextTypes = { PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType };

bool isSecret(const Pasteboard::Read &read)
{
    if (!read.types.contains(ClipboardHistoryManager::PasswordHintType))
        return false;
    // A hint that could not be read is taken for a secret: better one clip lost than a password kept.
    const QByteArray hint = read.contents.data(ClipboardHistoryManager::PasswordHintType);
    return hint.isEmpty() || hint.trimmed() == ClipboardHistoryManager::SecretHint;
}

QString decodedHtml(const QByteArray &html)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    return decoder.isValid() ? decoder.decode(html) : QString::fromUtf8(html);
}

// Whether the copy's markup may point at a file on the disk, which is read when its text is made.
bool refersToFiles(const PasteboardContents &contents)
{
    return contents.data(PasteboardContents::HtmlType).contains("file:");
}

} // namespace

struct ClipboardHistoryManager::PendingRecord
{
    QStringList types;
    std::optional<ClipText> chosen;
    bool ready = false;
};

StringStoragePtr ClipboardHistoryManager::historyStorage()
{
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    StringStoragePtr history
        = registry.storageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
    if (!history) {
        history = registry.createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
        history->setStorageType(StringStorage::ClippingsType);
    }
    return history;
}

std::optional<ClipboardHistoryManager::ClipText> ClipboardHistoryManager::clipText(
    const PasteboardContents &contents)
{
    const QByteArray html = contents.data(PasteboardContents::HtmlType);
    if (!html.isEmpty()) {
        const StyledText styled = StyledText::fromHtml(decodedHtml(html));
        if (!styled.isEmpty())
            return ClipText { styled,
                styled.hasPictures() ? StringStorage::RtfdTypePart : StringStorage::RtfTypePart };
    }
    for (const QString &type : TextTypes) {
        const QByteArray plain = contents.data(type);
        if (!plain.isEmpty())
            return ClipText { StyledText(QString::fromUtf8(plain)), StringStorage::PlainTextTypePart };
    }
    return std::nullopt;
}

bool ClipboardHistoryManager::addClip(const ClipText &clip, const QStringList &types)
{
    const std::optional<QByteArray> archived = StyledItem::archivedText(clip.text);
    if (!archived)
        return false;
    const StringStoragePtr history = historyStorage();
    history->setStoragDataType(clip.dataType);
    return history->insertStringData(*archived, QVariant(types).toList());
}

ClipboardHistoryManager &ClipboardHistoryManager::commonManager()
{
    if (!instance()) {
        instance().reset(new ClipboardHistoryManager);
        connect(&instance()->m_trackingTimer, &QTimer::timeout, instance().get(),
            &ClipboardHistoryManager::askClipboard);
    }
    Singletons::registerOnce<ClipboardHistoryManager>();
    return *instance();
}

void ClipboardHistoryManager::resetForTesting()
{
    instance().reset();
}

void ClipboardHistoryManager::startTracking()
{
    m_syncingCounter = Platform::get<Pasteboard>().changeCount();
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
    pasteboard.read(
        QStringList { PasteboardContents::HtmlType } + TextTypes + QStringList { PasswordHintType }, this,
        [this, recordAfterPastes](const Pasteboard::Read &read) {
            if (!recordAfterPastes) {
                record(read);
                return;
            }
            QPointer<ClipboardHistoryManager> manager(this);
            CustomEvent::afterPastes([manager, read] {
                if (manager)
                    manager->record(read);
            });
        });
}

void ClipboardHistoryManager::record(const Pasteboard::Read &read)
{
    if (!read.ok()) {
        qCDebug(lcEngine) << "the clipboard could not be read for the clip history:" << read.error;
        return;
    }
    if (isSecret(read))
        return;
    auto pending = std::make_shared<PendingRecord>();
    pending->types = read.types;
    m_pending.push_back(pending);
    if (!refersToFiles(read.contents)) {
        pending->chosen = clipText(read.contents);
        pending->ready = true;
        storeReady();
        return;
    }
    QThreadPool::globalInstance()->start(
        [manager = QPointer<ClipboardHistoryManager>(this), pending, contents = read.contents] {
            std::optional<ClipText> chosen = clipText(contents);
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
    if (addClip(chosen, pending.types) && MSettings::instance().clipsCountStatus())
        emit clipRecorded(QString::number(chosen.text.convertToString().size()));
}
