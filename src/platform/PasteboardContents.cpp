/*
 * Keeps clipboard data as an ordered list of type and byte pairs, found by a linear search, and
 * builds the usual text contents: UTF-8 plain text under two types, and styled text that adds HTML
 * and, for a lone picture, a PNG.
 */
#include "PasteboardContents.h"

#include <QBuffer>
#include <QImage>

namespace {

const QByteArray PngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");

// The picture as PNG bytes; empty when the bytes are no readable image.
QByteArray toPng(const QByteArray &picture)
{
    // Bytes that already start with the PNG signature pass unchecked; other bytes must decode as
    // an image Qt can read and are re-encoded, so unreadable bytes give an empty result.
    if (picture.startsWith(PngSignature))
        return picture;
    const QImage image = QImage::fromData(picture);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

PasteboardContents PasteboardContents::plainText(const QString &text)
{
    PasteboardContents contents;
    const QByteArray utf8 = text.toUtf8();
    contents.insert(PlainTextUtf8Type, utf8);
    contents.insert(PlainTextType, utf8);
    return contents;
}

PasteboardContents PasteboardContents::styledText(
    const QString &html, const QString &plainText, const QByteArray &onlyPicture)
{
    PasteboardContents contents = PasteboardContents::plainText(plainText);
    contents.insert(HtmlType, html.toUtf8());
    if (!onlyPicture.isEmpty()) {
        const QByteArray png = toPng(onlyPicture);
        // An empty conversion leaves image/png out, while the HTML and plain text are still
        // offered.
        if (!png.isEmpty())
            contents.insert(PngType, png);
    }
    return contents;
}

void PasteboardContents::insert(const QString &type, const QByteArray &data)
{
    // An existing type gets its data replaced where it stands, so inserting it again never
    // duplicates or reorders it.
    for (auto &entry : m_entries) {
        if (entry.first == type) {
            entry.second = data;
            return;
        }
    }
    m_entries.append({ type, data });
}

QStringList PasteboardContents::types() const
{
    QStringList types;
    types.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        types << entry.first;
    return types;
}

bool PasteboardContents::contains(const QString &type) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == type)
            return true;
    }
    return false;
}

QByteArray PasteboardContents::data(const QString &type) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == type)
            return entry.second;
    }
    return {};
}
