#pragma once

#include "foundation/StyledText.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

// Scales the pictures of styled text, for the small pictures of a styled name.
class RTFImageResizer
{
public:
    static inline const QString UpdatedAttachmentName = QStringLiteral("Updated Attachment.png");
    static constexpr const char *InvalidImageLog = "Invalid Image";
    // A picture that would come out longer than this on a side (a very thin
    // one) is kept as it is.
    static constexpr int MaximumScaledSide = 4096;

    // Every picture scaled so that its shorter side takes the target's length
    // along that side, proportions kept; pictures that cannot be read, that
    // have no area or that would grow too long stay as they are.
    static StyledText resizePicturesFor(const StyledText &text, const QSizeF &toSize);
    // The image drawn into a new one of exactly that size, smoothly scaled;
    // a null image when the image is not valid.
    static QImage imageResize(const QImage &image, const QSize &newSize);
};
