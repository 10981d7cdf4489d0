/*
 * Converts between StyledText and QTextDocument. write sets up a short-lived StyledTextDocument
 * holding the text, the target document and a cursor. writeAll walks the text once, cutting at run
 * ends and paragraph breaks, and hands each stretch to writeStretch, which inserts text or, for
 * picture runs, images named by pictureName. read is static: it walks blocks and fragments, turns
 * each char format back into TextAttributes with its block's alignment, and resolves image names
 * through picture. charFormat and attributes are the two directions of the attribute mapping.
 */
#include "StyledTextDocument.h"

#include "PictureUrls.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace {

// Pictures that a document holds as QImage or QPixmap resources are re-encoded in this format.
const char *const ConvertedImageFormat = "PNG";

// Returns an empty array for a null image or a failed save, which picture() treats as no picture.
QByteArray encodedImage(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, ConvertedImageFormat))
        return {};
    return bytes;
}

// Bytes of an image that an editor keeps as a document resource.
QByteArray resourceBytes(const QVariant &resource)
{
    switch (resource.typeId()) {
    case QMetaType::QByteArray:
        return resource.toByteArray();
    case QMetaType::QImage:
        return encodedImage(qvariant_cast<QImage>(resource));
    case QMetaType::QPixmap:
        return encodedImage(qvariant_cast<QPixmap>(resource).toImage());
    default:
        return {};
    }
}

// Only an explicitly set alignment counts; without one the result is empty, which TextAttributes
// reads as natural alignment.
Qt::Alignment blockAlignment(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment() : Qt::Alignment();
}

// A missing or NoBrush brush gives nullopt, so a cleared brush reads as unset instead of as its
// default black.
std::optional<QColor> brushColor(const QTextCharFormat &format, QTextFormat::Property property)
{
    if (!format.hasProperty(property) || format.brushProperty(property).style() == Qt::NoBrush)
        return std::nullopt;
    return format.brushProperty(property).color();
}

} // namespace

// m_text is a reference, so the writer must not outlive the text; write keeps it local. The cursor
// starts at position 0 of the document.
StyledTextDocument::StyledTextDocument(const StyledText &text, QTextDocument &document, PictureNames names)
    : m_text(text)
    , m_document(document)
    , m_names(names)
    , m_cursor(&document)
{ }

void StyledTextDocument::write(const StyledText &text, QTextDocument &document, PictureNames names)
{
    // Showing a text is not an edit: an undo must never take the whole text away again. Turning the
    // history off also empties it, as the earlier text is gone.
    const bool undoable = document.isUndoRedoEnabled();
    // History is turned off before clear, so neither the clearing nor the insertions are recorded.
    document.setUndoRedoEnabled(false);
    document.clear();
    StyledTextDocument writer(text, document, names);
    // Groups every insertion of the text into one edit.
    writer.m_cursor.beginEditBlock();
    writer.writeAll();
    writer.m_cursor.endEditBlock();
    document.setUndoRedoEnabled(undoable);
}

// One pass over the text, cutting it where a run or a paragraph ends. A break
// takes the character attributes of its newline and opens a paragraph aligned
// like the paragraph's first character.
void StyledTextDocument::writeAll()
{
    const QList<StyledText::Run> runs = m_text.runs();
    const qsizetype size = m_text.length();
    // Starts the cleared document's single block with the alignment of character 0.
    m_cursor.setBlockFormat(blockFormat(0));
    qsizetype position = 0;
    // Returns the length when there is no break, so the break branch never fires past the last
    // paragraph. Example: for "ab\r\ncd", paragraphEnd is 2, the break spans 2 to 4, then
    // paragraphEnd becomes 6.
    qsizetype paragraphEnd = nextBreak(0);
    qsizetype run = 0;
    while (position < size) {
        if (position == paragraphEnd) {
            const qsizetype next = position + breakLength(position);
            m_cursor.insertBlock(blockFormat(next), charFormat(m_text.attributesAt(position)));
            position = next;
            paragraphEnd = nextBreak(position);
            continue;
        }
        // Runs cover the whole text, so this always stops on the run containing position, and the
        // index only moves forward. An empty text never enters the loop, so the empty run list is
        // never read.
        while (runs.at(run).start + runs.at(run).length <= position)
            ++run;
        // A stretch ends at the earlier of run end and paragraph end, so break characters are
        // never inserted as text.
        const qsizetype to = std::min(runs.at(run).start + runs.at(run).length, paragraphEnd);
        writeStretch(position, to, runs.at(run).attributes);
        position = to;
    }
}

void StyledTextDocument::writeStretch(qsizetype from, qsizetype to, const TextAttributes &attributes)
{
    // Picture runs go one character at a time; other runs are inserted as a single piece of text.
    if (attributes.picture)
        writePictures(from, to, attributes);
    else
        m_cursor.insertText(m_text.string().mid(from, to - from), charFormat(attributes));
}

// Every attachment character of the stretch becomes the image; other
// characters that carry the picture stay text.
void StyledTextDocument::writePictures(qsizetype from, qsizetype to, const TextAttributes &attributes)
{
    // Merging the run's character format gives the image the run's link, font and colours as well.
    QTextImageFormat image;
    image.merge(charFormat(attributes));
    image.setName(pictureName(*attributes.picture));
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = m_text.string().at(i);
        if (c == StyledText::AttachmentCharacter)
            m_cursor.insertImage(image);
        else
            m_cursor.insertText(QString(c), charFormat(attributes));
    }
}

QString StyledTextDocument::pictureName(const StyledPicture &picture)
{
    // With DataUrls the bytes travel inside the name; otherwise they are added as a document
    // resource, which read later finds as one of its own resources.
    if (m_names == PictureNames::DataUrls)
        return PictureUrls::dataUrl(picture);
    QString name = PictureUrls::resourceName(picture.fileName);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), picture.data);
    return name;
}

// A document has no bare carriage return, so "\r\n", "\r" and the paragraph
// separator all become paragraph breaks, as "\n" does.
qsizetype StyledTextDocument::breakLength(qsizetype index) const
{
    // Examples: "\r\n" gives 2, a lone "\r" gives 1, "\n" or U+2029 gives 1, and any other
    // character gives 0.
    const QString &text = m_text.string();
    const QChar c = text.at(index);
    if (c == u'\r')
        return index + 1 < text.size() && text.at(index + 1) == u'\n' ? 2 : 1;
    return c == u'\n' || c == QChar::ParagraphSeparator ? 1 : 0;
}

qsizetype StyledTextDocument::nextBreak(qsizetype from) const
{
    while (from < m_text.length() && breakLength(from) == 0)
        ++from;
    return from;
}

QTextBlockFormat StyledTextDocument::blockFormat(qsizetype paragraphStart) const
{
    QTextBlockFormat format;
    const Qt::Alignment alignment = m_text.attributesAt(paragraphStart).alignment;
    // Leaving the alignment unset lets the document use its natural alignment.
    if (alignment)
        format.setAlignment(alignment);
    return format;
}

StyledText StyledTextDocument::read(const QTextDocument &document, PictureSources sources)
{
    StyledText result;
    Qt::Alignment previousAlignment;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = blockAlignment(block);
        // The newline between blocks takes the block's char format and the previous block's
        // alignment, since it ends that paragraph. No newline follows the last block.
        if (block != document.begin())
            result.append(
                StyledText(QStringLiteral("\n"), attributes(block.charFormat(), previousAlignment)));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const TextAttributes fragmentAttributes = attributes(format, alignment);
            if (!format.isImageFormat()) {
                // A line break inside a paragraph is a newline in plain text too.
                result.append(
                    StyledText(fragment.text().replace(QChar::LineSeparator, u'\n'), fragmentAttributes));
                continue;
            }
            const auto found = picture(document, format.toImageFormat().name(), sources);
            // Each image character becomes one picture. An image whose name cannot be resolved is
            // dropped, so the text comes back shorter.
            for (int i = 0; found && i < fragment.length(); ++i)
                result.append(StyledText::fromPicture(*found, fragmentAttributes));
        }
        previousAlignment = alignment;
    }
    return result;
}

QTextCharFormat StyledTextDocument::charFormat(const TextAttributes &attributes)
{
    QTextCharFormat format;
    // Only set attributes become properties; unset ones are left for the document's defaults. A
    // size of zero or below is skipped.
    if (!attributes.fontFamily.isEmpty())
        format.setFontFamilies(QStringList { attributes.fontFamily });
    if (attributes.fontSize > 0)
        format.setFontPointSize(attributes.fontSize);
    if (attributes.bold)
        format.setFontWeight(QFont::Bold);
    if (attributes.italic)
        format.setFontItalic(true);
    if (attributes.underline)
        format.setFontUnderline(true);
    if (attributes.strikeOut)
        format.setFontStrikeOut(true);
    if (attributes.foreground.isValid())
        format.setForeground(attributes.foreground);
    if (attributes.background.isValid())
        format.setBackground(attributes.background);
    if (!attributes.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(attributes.link);
    }
    return format;
}

TextAttributes StyledTextDocument::attributes(const QTextCharFormat &format, Qt::Alignment alignment)
{
    TextAttributes attributes;
    // Only the first font family is kept.
    attributes.fontFamily = format.fontFamilies().toStringList().value(0);
    // Without the property the size stays 0, meaning unset.
    if (format.hasProperty(QTextFormat::FontPointSize))
        attributes.fontSize = format.fontPointSize();
    // HTML from elsewhere often marks bold as semi-bold (600).
    attributes.bold = format.fontWeight() >= QFont::DemiBold;
    attributes.italic = format.fontItalic();
    attributes.underline = format.fontUnderline();
    attributes.strikeOut = format.fontStrikeOut();
    attributes.foreground = brushColor(format, QTextFormat::ForegroundBrush).value_or(QColor());
    attributes.background = brushColor(format, QTextFormat::BackgroundBrush).value_or(QColor());
    if (format.isAnchor())
        attributes.link = format.anchorHref();
    attributes.alignment = alignment;
    return attributes;
}

std::optional<StyledPicture> StyledTextDocument::picture(
    const QTextDocument &document, const QString &name, PictureSources sources)
{
    // Checked in order: data URL, local file, then document resources only when the caller allows
    // them.
    if (PictureUrls::isDataUrl(name))
        return PictureUrls::fromDataUrl(name);
    if (QUrl(name).isLocalFile())
        return PictureUrls::fromLocalFile(name);
    if (sources != PictureSources::WithDocumentResources)
        return std::nullopt;
    StyledPicture found { resourceBytes(document.resource(QTextDocument::ImageResource, QUrl(name))),
        PictureUrls::fileNameOf(name) };
    // Our own resources keep their bytes as they are; others must be images.
    if (found.data.isEmpty() || (!PictureUrls::isResourceName(name) && !PictureUrls::isImage(found.data)))
        return std::nullopt;
    return found;
}
