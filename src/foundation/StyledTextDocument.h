#pragma once

#include "StyledText.h"

#include <QTextCursor>

// Writes styled text into a QTextDocument and reads it back: a newline is a
// paragraph break, alignment belongs to paragraphs, a picture is an image.
class StyledTextDocument
{
public:
    // How written pictures are named: as resources of the document holding the
    // original bytes, or as data URLs for HTML that travels on its own.
    enum class PictureNames { Resources, DataUrls };
    // Where read pictures come from: data and local file URLs always; the
    // document's resources only for documents of our own editors, never for
    // HTML from elsewhere.
    enum class PictureSources { WithDocumentResources, EmbeddedOrLocalFiles };

    // Replaces the document's contents; the document's undo history starts after it.
    static void write(const StyledText &text, QTextDocument &document, PictureNames names);
    static StyledText read(const QTextDocument &document, PictureSources sources);

private:
    StyledTextDocument(const StyledText &text, QTextDocument &document, PictureNames names);
    void writeAll();
    void writeStretch(qsizetype from, qsizetype to, const TextAttributes &attributes);
    void writePictures(qsizetype from, qsizetype to, const TextAttributes &attributes);
    QString pictureName(const StyledPicture &picture);
    qsizetype breakLength(qsizetype index) const;
    qsizetype nextBreak(qsizetype from) const;
    QTextBlockFormat blockFormat(qsizetype paragraphStart) const;

    static QTextCharFormat charFormat(const TextAttributes &attributes);
    static TextAttributes attributes(const QTextCharFormat &format, Qt::Alignment alignment);
    static std::optional<StyledPicture> picture(
        const QTextDocument &document, const QString &name, PictureSources sources);

    const StyledText &m_text;
    QTextDocument &m_document;
    PictureNames m_names;
    QTextCursor m_cursor;
};
