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
    // The picture of a data URL or a local file URL, if it holds a readable image.
    static std::optional<StyledPicture> fromDataUrl(const QString &url);
    static std::optional<StyledPicture> fromLocalFile(const QString &url);

    static bool isImage(const QByteArray &bytes);
};
