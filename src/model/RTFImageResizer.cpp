/*
 * Rebuilds styled text run by run. Each picture run gets a PNG re-encoding of its picture, scaled
 * so that the shorter side matches the target. A run whose picture cannot be decoded or scaled is
 * kept as it was. scaledSize decides the new size, or returns an empty size meaning the picture is
 * kept, and imageResize does the scaling.
 */
#include "RTFImageResizer.h"

#include "foundation/Logging.h"

#include <QBuffer>
#include <cmath>

namespace {

// The size at which the shorter side takes the target's length; empty when the picture is to be kept.
QSize scaledSize(const QSize &size, const QSizeF &target)
{
    if (size.isEmpty() || target.isEmpty())
        return {};
    // The factor divides the shorter side by the target's matching side: a 400x200 picture with a
    // 50x50 target gives a factor of 4, so 100x50.
    const qreal factor
        = size.width() > size.height() ? size.height() / target.height() : size.width() / target.width();
    const qreal width = std::round(size.width() / factor);
    const qreal height = std::round(size.height() / factor);
    // A side that rounds below 1 or above MaximumScaledSide makes the picture be kept as it is.
    if (width < 1 || height < 1 || width > RTFImageResizer::MaximumScaledSide
        || height > RTFImageResizer::MaximumScaledSide)
        return {};
    return QSize(int(width), int(height));
}

std::optional<StyledPicture> resizedPicture(const StyledPicture &picture, const QSizeF &target)
{
    // An undecodable picture gives a null image whose empty size makes scaledSize answer keep.
    const QImage image = QImage::fromData(picture.data);
    const QSize size = scaledSize(image.size(), target);
    if (size.isEmpty())
        return std::nullopt;
    const QImage resized = RTFImageResizer::imageResize(image, size);
    if (resized.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Every resized picture is stored as PNG under the fixed attachment name, whatever its source
    // format was.
    resized.save(&buffer, "PNG");
    return StyledPicture { png, RTFImageResizer::UpdatedAttachmentName };
}

} // namespace

StyledText RTFImageResizer::resizePicturesFor(const StyledText &text, const QSizeF &toSize)
{
    StyledText result;
    for (const StyledText::Run &run : text.runs()) {
        // Each run is copied with its own attributes, so runs without pictures come through
        // unchanged.
        StyledText part = text.substring(run.start, run.length);
        if (run.attributes.picture) {
            if (const auto picture = resizedPicture(*run.attributes.picture, toSize)) {
                TextAttributes attributes = run.attributes;
                attributes.picture = *picture;
                // The new picture is set across the whole run, with the run's other attributes
                // copied over.
                part.setAttributes(0, part.length(), attributes);
            }
        }
        result.append(part);
    }
    return result;
}

QImage RTFImageResizer::imageResize(const QImage &image, const QSize &newSize)
{
    if (image.isNull() || newSize.isEmpty()) {
        qCWarning(lcModel, "%s", InvalidImageLog);
        return {};
    }
    return image.scaled(newSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
