#pragma once

#include "StyledText.h"

#include <optional>

// The names under which pictures of styled text travel: resource names inside
// documents, data URLs inside HTML, and file URLs of pictures pasted from
// elsewhere.
class PictureUrls
{
public:
    // A name unique in this process that carries the picture's file name.
    static QString resourceName(const QString &fileName);
    static bool isResourceName(const QString &name);
    // The file name a resource name, or any other URL, stands for.
    static QString fileNameOf(const QString &name);

    // "data:<type>;name=<file name>;base64,<bytes>"; the name parameter keeps
    // the file name, and readers that don't know it ignore it.
    static QString dataUrl(const StyledPicture &picture);
    static bool isDataUrl(const QString &name);
    // A local file larger than this is not read as a picture.
    static constexpr qint64 MaximumLocalPictureBytes = qint64 { 32 } * 1024 * 1024;

    // The picture of a data URL or a local file URL, if it holds a readable image. A local file is read
    // only when its start shows a picture format and it is no larger than MaximumLocalPictureBytes.
    static std::optional<StyledPicture> fromDataUrl(const QString &url);
    static std::optional<StyledPicture> fromLocalFile(const QString &url);

    static bool isImage(const QByteArray &bytes);
};
