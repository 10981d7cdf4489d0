/*
 * Turns a value into styled text whose every run carries one link address.
 */
#include "Hyperlink.h"

StyledText Hyperlink::hyperlinkFromString(const QVariant &value, const QString &url)
{
    StyledText linked;
    // Only StyledText and QString count as text; any other type, even one that converts to a
    // string, becomes NotText.
    if (value.metaType() == QMetaType::fromType<StyledText>())
        linked = value.value<StyledText>();
    else if (value.metaType() == QMetaType::fromType<QString>())
        linked = StyledText(value.toString());
    else
        linked = StyledText(NotText);
    // Run by run, so every other attribute stays as it was.
    for (StyledText::Run run : linked.runs()) {
        run.attributes.link = url;
        linked.setAttributes(run.start, run.length, run.attributes);
    }
    return linked;
}
