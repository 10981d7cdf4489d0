/*
 * Turns each clipping of a TypeIt4Me property list into a shortcut. styledTextOf reads the
 * clipping's RTFD through FlatRtfd, expansionOf falls back to its plain text, and importWithPath
 * gathers the results under a group named after the file.
 */
#include "TypeIt4MeImport.h"

#include "backup/FlatRtfd.h"
#include "backup/MKImport.h"
#include "backup/PlistValues.h"
#include "foundation/Logging.h"
#include "foundation/PropertyList.h"

namespace {

// The styled text of the clipping's RTFD; none when it has none or it cannot be read.
std::optional<StyledText> styledTextOf(const OrderedDict &clipping)
{
    const std::optional<QByteArray> rtfd = PlistValues::data(clipping.value(TypeIt4MeImport::RtfdKey));
    if (!rtfd)
        return std::nullopt;
    const Result<FlatRtfd> flat = FlatRtfd::read(*rtfd);
    // A failed FlatRtfd read is carried over as the text's failure, so either fault leads to the
    // one log line below.
    const Result<StyledText> text = flat ? flat->styledText() : Result<StyledText>::failure(flat);
    if (!text) {
        qCInfo(lcBackup).noquote() << text.error() << "- its plain text is taken instead";
        return std::nullopt;
    }
    return *text;
}

std::optional<PlainOrStyledText> expansionOf(const OrderedDict &clipping)
{
    // Styled text wins over plain text; with neither, no expansion is given.
    if (const std::optional<StyledText> styled = styledTextOf(clipping))
        return *styled;
    if (const std::optional<QString> plain
        = PlistValues::string(clipping.value(TypeIt4MeImport::PlainTextKey)))
        return *plain;
    return std::nullopt;
}

} // namespace

ShortcutNode::Ptr TypeIt4MeImport::importWithPath(const QString &path)
{
    ShortcutNode::Ptr group = MKImport::newGroupNamedAfter(path);
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    if (read.value.metaType() != QMetaType::fromType<OrderedDict>())
        return group;
    const OrderedDict file = read.value.value<OrderedDict>();
    // A clipping without an abbreviation string is still added, with an empty abbreviation.
    for (const OrderedDict &clipping : PlistValues::dictionaries(file.value(ClippingsKey)))
        group->appendChild(MKImport::newShortcut(
            PlistValues::string(clipping.value(AbbreviationKey)).value_or(QString()), expansionOf(clipping)));
    return group;
}
