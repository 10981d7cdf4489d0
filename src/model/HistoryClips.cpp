/*
 * Finds or makes the History clippings storage and turns pasteboard contents into a clip text. It
 * takes styled text from HTML when that yields any, else the first non-empty plain text type.
 * Adding a clip archives the text, sets the storage's data type and inserts the archive with the
 * offered types and the source application.
 */
#include "HistoryClips.h"

#include "model/StorageRegistry.h"
#include "model/StyledItem.h"
#include "platform/Workspace.h"

#include <QStringDecoder>

namespace HistoryClips {

namespace {

QString decodedHtml(const QByteArray &html)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    // The HTML's own charset declaration picks the decoder; without a usable one the bytes are
    // read as UTF-8.
    return decoder.isValid() ? decoder.decode(html) : QString::fromUtf8(html);
}

} // namespace

StringStoragePtr historyStorage()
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

std::optional<ClipText> clipText(const PasteboardContents &contents)
{
    const QByteArray html = contents.data(PasteboardContents::HtmlType);
    // An HTML part that decodes to empty styled text falls through to the plain types rather than
    // ending the read.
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

bool addClip(const ClipText &clip, const QStringList &types)
{
    return addClip(clip, types, Platform::get<Workspace>().activeApplication().name);
}

bool addClip(const ClipText &clip, const QStringList &types, const QString &application)
{
    const std::optional<QByteArray> archived = StyledItem::archivedText(clip.text);
    // A text that cannot be archived adds nothing and reports false.
    if (!archived)
        return false;
    const StringStoragePtr history = historyStorage();
    // Set on the shared storage before each insert, since the data type comes from this clip.
    history->setStoragDataType(clip.dataType);
    return history->insertStringData(*archived, QVariant(types).toList(), application);
}

} // namespace HistoryClips
