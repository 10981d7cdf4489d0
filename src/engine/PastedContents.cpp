#include "PastedContents.h"

namespace PastedContents {

PasteboardContents of(const PlainOrStyledText &text)
{
    if (const StyledText *styled = text.styled()) {
        const QList<StyledPicture> pictures = styled->pictures();
        const bool onlyPicture = pictures.size() == 1 && styled->length() == 1;
        return PasteboardContents::styledText(
            styled->toHtml(), styled->convertToString(), onlyPicture ? pictures.first().data : QByteArray());
    }
    return PasteboardContents::plainText(*text.plain());
}

} // namespace PastedContents
