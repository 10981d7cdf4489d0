#include "PastedContents.h"

#include <algorithm>

namespace {

// A clip or note copied as plain text is kept as styled text without a style. Offered as markup, it
// would come as one paragraph per line, and an office suite would end the paste with a paragraph break.
bool hasStyle(const StyledText &text)
{
    const QList<StyledText::Run> runs = text.runs();
    return std::ranges::any_of(
        runs, [](const StyledText::Run &run) { return run.attributes != TextAttributes(); });
}

} // namespace

namespace PastedContents {

PasteboardContents of(const PlainOrStyledText &text)
{
    const StyledText *styled = text.styled();
    if (styled && hasStyle(*styled)) {
        const QList<StyledPicture> pictures = styled->pictures();
        const bool onlyPicture = pictures.size() == 1 && styled->length() == 1;
        return PasteboardContents::styledText(
            styled->toHtml(), styled->convertToString(), onlyPicture ? pictures.first().data : QByteArray());
    }
    return PasteboardContents::plainText(text.convertToString());
}

} // namespace PastedContents
