/*
 * Reads and writes the two files of a clip or note. The text file at filePath() always holds a
 * keyed archive of StyledText. The name file at descriptionPath() holds UTF-8 or such an archive,
 * as isAttributed says. Both setters write first and call postModified whatever the outcome;
 * encodeFields and decodeFields carry isAttributed so that a decoded item reads its name file the
 * same way.
 */
#include "StyledItem.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Logging.h"
#include "foundation/SavedFile.h"
#include "model/RTFImageResizer.h"

#include <QFileInfo>

std::optional<StyledText> StyledItem::string() const
{
    const std::optional<QByteArray> bytes = readFile(filePath());
    return bytes ? unarchivedText(*bytes) : std::nullopt;
}

void StyledItem::setString(const StyledText &text)
{
    const std::optional<QByteArray> bytes = archivedText(text);
    // stringWritten gets the size the file has on disk after the write; when archiving or writing
    // fails it is not called.
    if (bytes && SavedFile::write(filePath(), *bytes))
        stringWritten(QFileInfo(filePath()).size());
    else
        qCWarning(lcModel) << "could not write" << filePath();
    postModified();
}

std::optional<PlainOrStyledText> StyledItem::name() const
{
    const std::optional<QByteArray> bytes = readFile(descriptionPath());
    if (!bytes)
        return std::nullopt;
    // The flag alone picks how the bytes are read: a plain name is taken as UTF-8 with no check
    // for an archive.
    if (!isAttributed())
        return PlainOrStyledText(QString::fromUtf8(*bytes));
    const std::optional<StyledText> styled = unarchivedText(*bytes);
    return styled ? std::optional<PlainOrStyledText>(*styled) : std::nullopt;
}

void StyledItem::setName(const std::optional<PlainOrStyledText> &name)
{
    if (name) {
        const StyledText *styled = name->styled();
        const std::optional<QByteArray> bytes = styled
            ? archivedText(RTFImageResizer::resizePicturesFor(*styled, NamePictureSize))
            : StyledText::withoutNul(*name->plain()).toUtf8();
        if (bytes && SavedFile::write(descriptionPath(), *bytes)) {
            // The flag changes only after the write succeeds, so name() keeps reading the file in
            // the format it was last written in.
            setIsAttributed(styled != nullptr);
            qCDebug(lcModel, WriteLog, qUtf8Printable(descriptionPath()));
        } else {
            qCWarning(lcModel) << "could not write" << descriptionPath();
        }
    }
    postModified();
}

QString StyledItem::descriptionPath() const
{
    return pathBesideText(NameFileSuffix);
}

std::optional<QByteArray> StyledItem::archivedText(const StyledText &text)
{
    const StyledText clean = text.withoutNul();
    Result<QByteArray> bytes = KeyedArchiver::archivedData(QVariant::fromValue(clean));
    if (bytes)
        return std::move(bytes).value();
    qCWarning(lcModel) << "styled text could not be archived, keeping it plain:" << bytes.error();
    // The fallback keeps the characters and drops the styles, so the text survives.
    bytes = KeyedArchiver::archivedData(QVariant::fromValue(StyledText(clean.convertToString())));
    if (bytes)
        return std::move(bytes).value();
    qCWarning(lcModel) << "the text could not be archived either:" << bytes.error();
    return std::nullopt;
}

std::optional<StyledText> StyledItem::unarchivedText(const QByteArray &bytes)
{
    const Result<QVariant> value = KeyedUnarchiver::unarchiveObject(bytes);
    // Bytes that decode to any other type count as no text.
    if (!value || value->metaType() != QMetaType::fromType<StyledText>())
        return std::nullopt;
    return value->value<StyledText>();
}

void StyledItem::encodeFields(KeyedArchiver &archiver) const
{
    encodeFileFields(archiver);
    archiver.encodeBool(IsAttributedKey, isAttributed());
    encodeClipFields(archiver);
}

void StyledItem::decodeFields(KeyedUnarchiver &unarchiver)
{
    decodeCommonFields(unarchiver);
    setIsAttributed(unarchiver.decodeBool(IsAttributedKey));
}
