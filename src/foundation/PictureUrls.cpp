/*
 * Builds and parses the names that pictures travel under: process-unique resource names carrying a
 * percent-encoded file name, data URLs with a name parameter and a base64 payload, and local file
 * URLs. Parsing a data URL or a local file gives nothing unless the bytes load as an image. A
 * data-URL picture without a name gets one from the suffix of its sniffed type.
 */
#include "PictureUrls.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QUrl>
#include <atomic>

namespace {

const QString ResourcePrefix = QStringLiteral("tallowfen-picture:/");
const QString DataPrefix = QStringLiteral("data:");
const QString NameParameter = QStringLiteral("name=");
const QString Base64Parameter = QStringLiteral("base64");
// The file name of an embedded picture that came without one, before its suffix.
const QString UnnamedPictureBaseName = QStringLiteral("image");

QString encoded(const QString &fileName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

QString decoded(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

QString PictureUrls::resourceName(const QString &fileName)
{
    // The counter is atomic so names made on different threads stay distinct. It also keeps two
    // pictures with the same file name apart: "a b.png" may become tallowfen-picture:/3/a%20b.png.
    static std::atomic<quint64> counter = 0;
    return ResourcePrefix + QString::number(++counter) + u'/' + encoded(fileName);
}

bool PictureUrls::isResourceName(const QString &name)
{
    return name.startsWith(ResourcePrefix);
}

QString PictureUrls::fileNameOf(const QString &name)
{
    // For any other URL, the result is the last part of its path.
    if (!isResourceName(name))
        return QUrl(name).fileName();
    const QStringView rest = QStringView(name).mid(ResourcePrefix.size());
    // Percent-encoding turns a slash in the file name into %2F, so the first slash after the
    // counter always marks the start of the name.
    return decoded(rest.mid(rest.indexOf(u'/') + 1));
}

QString PictureUrls::dataUrl(const StyledPicture &picture)
{
    // The MIME type is sniffed from the bytes, not taken from the file name.
    QString url = DataPrefix + QMimeDatabase().mimeTypeForData(picture.data).name();
    if (!picture.fileName.isEmpty())
        url += u';' + NameParameter + encoded(picture.fileName);
    return url + u';' + Base64Parameter + u',' + QString::fromLatin1(picture.data.toBase64());
}

bool PictureUrls::isDataUrl(const QString &name)
{
    return name.startsWith(DataPrefix, Qt::CaseInsensitive);
}

std::optional<StyledPicture> PictureUrls::fromDataUrl(const QString &url)
{
    const qsizetype comma = url.indexOf(u',');
    // A comma in the name parameter is percent-encoded, and base64 text has none, so the first
    // comma ends the header.
    if (!isDataUrl(url) || comma < 0)
        return std::nullopt;
    StyledPicture picture;
    bool base64 = false;
    // Parameters are matched case-insensitively; others, such as the MIME type, are ignored.
    const QStringList parameters = url.mid(DataPrefix.size(), comma - DataPrefix.size()).split(u';');
    for (const QString &parameter : parameters) {
        if (parameter.compare(Base64Parameter, Qt::CaseInsensitive) == 0)
            base64 = true;
        else if (parameter.startsWith(NameParameter, Qt::CaseInsensitive))
            picture.fileName = decoded(QStringView(parameter).mid(NameParameter.size()));
    }
    // The payload is percent-decoded first. A URL without the base64 parameter then gives these
    // bytes as they are.
    const QByteArray payload = QByteArray::fromPercentEncoding(url.mid(comma + 1).toUtf8());
    picture.data = base64 ? QByteArray::fromBase64(payload) : payload;
    if (!isImage(picture.data))
        return std::nullopt;
    if (picture.fileName.isEmpty()) {
        const QString suffix = QMimeDatabase().mimeTypeForData(picture.data).preferredSuffix();
        // A PNG, for example, gets the name image.png; a type with no known suffix gets just
        // image.
        picture.fileName = suffix.isEmpty() ? UnnamedPictureBaseName : UnnamedPictureBaseName + u'.' + suffix;
    }
    return picture;
}

std::optional<StyledPicture> PictureUrls::fromLocalFile(const QString &url)
{
    const QUrl parsed(url);
    // Only regular files: reading a pipe or a device named in pasted HTML could block. Only pictures of
    // a picture's size: copied HTML may name any file, and reading a large one would stall the program.
    const QFileInfo info(parsed.toLocalFile());
    if (!parsed.isLocalFile() || !info.isFile() || info.size() > MaximumLocalPictureBytes)
        return std::nullopt;
    QFile file(info.filePath());
    // The reader only checks the format, but its check may move the file position, so seek(0)
    // rewinds before readAll.
    if (!file.open(QIODevice::ReadOnly) || !QImageReader(&file).canRead() || !file.seek(0))
        return std::nullopt;
    // Only the file's own name is kept, without its directory.
    StyledPicture picture { file.readAll(), QFileInfo(file).fileName() };
    if (!isImage(picture.data))
        return std::nullopt;
    return picture;
}

bool PictureUrls::isImage(const QByteArray &bytes)
{
    return !QImage::fromData(bytes).isNull();
}
