/*
 * Turns a StyledText into keyed-archive objects and back. encodeStyledText writes the string and a
 * list of runs, each wrapped in a QVariant so the archiver stores it as a "StyledTextRun" object
 * through encodeRun. decodeStyledText expects that list back as QVariants holding Run values made
 * by decodeRun. It checks each run against the string, rebuilds the text one run at a time, and
 * reports any mismatch through the unarchiver's fail. archivedClasses ties both encode and decode
 * pairs to their class names and gives StyledText its identity, so a value reached twice is stored
 * once.
 */
#include "StyledTextArchiving.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/StyledText.h"

// Lets a Run sit in a QVariant: encodeStyledText wraps runs this way, and decodeStyledText
// recognises them by this metatype.
Q_DECLARE_METATYPE(StyledText::Run)

namespace {

// Each string is a key in the archive, shared by the encoder and decoder below; renaming one
// changes which key existing archives are read under.
const QString StringField = QStringLiteral("string");
const QString RunsField = QStringLiteral("runs");
const QString LengthField = QStringLiteral("length");
const QString FontFamilyField = QStringLiteral("fontFamily");
const QString FontSizeField = QStringLiteral("fontSize");
const QString BoldField = QStringLiteral("bold");
const QString ItalicField = QStringLiteral("italic");
const QString UnderlineField = QStringLiteral("underline");
const QString StrikeOutField = QStringLiteral("strikeOut");
const QString ForegroundField = QStringLiteral("foreground");
const QString BackgroundField = QStringLiteral("background");
const QString LinkField = QStringLiteral("link");
const QString AlignmentField = QStringLiteral("alignment");
const QString PictureField = QStringLiteral("picture");
const QString PictureNameField = QStringLiteral("pictureName");

// Only the attributes that are set are written; an absent field decodes as unset.
void encodeRun(const StyledText::Run &run, KeyedArchiver &archiver)
{
    const TextAttributes &a = run.attributes;
    // The length is always written and the start never is: decodeStyledText recovers each start by
    // summing the lengths in order.
    archiver.encodeInt(LengthField, run.length);
    if (!a.fontFamily.isEmpty())
        archiver.encodeString(FontFamilyField, a.fontFamily);
    if (a.fontSize != 0)
        archiver.encodeDouble(FontSizeField, a.fontSize);
    for (const auto &[field, set] : { std::pair { BoldField, a.bold }, std::pair { ItalicField, a.italic },
             std::pair { UnderlineField, a.underline }, std::pair { StrikeOutField, a.strikeOut } }) {
        if (set)
            archiver.encodeBool(field, true);
    }
    for (const auto &[field, colour] :
        { std::pair { ForegroundField, a.foreground }, std::pair { BackgroundField, a.background } }) {
        // The colour is stored as "#AARRGGBB", so alpha survives; decodeColour parses this form
        // back with QColor.
        if (colour.isValid())
            archiver.encodeString(field, colour.name(QColor::HexArgb));
    }
    if (!a.link.isEmpty())
        archiver.encodeString(LinkField, a.link);
    // Alignment flags are stored as an int; zero means natural alignment and is left out.
    if (a.alignment)
        archiver.encodeInt(AlignmentField, a.alignment.toInt());
    // decodeRun decides whether a picture exists from PictureField alone, so the data must be
    // written even when empty.
    if (a.picture) {
        archiver.encodeData(PictureField, a.picture->data);
        archiver.encodeString(PictureNameField, a.picture->fileName);
    }
}

// An absent field gives an invalid colour, meaning unset. A present name that is not a colour
// fails the unarchive but still returns, so decodeStyledText stops at its first check.
QColor decodeColour(KeyedUnarchiver &unarchiver, const QString &field)
{
    if (!unarchiver.containsValueForKey(field))
        return {};
    const QString name = unarchiver.decodeString(field);
    const QColor colour(name);
    if (!colour.isValid())
        unarchiver.fail(QStringLiteral("a styled text in the archive has the colour \"%1\"").arg(name));
    return colour;
}

StyledText::Run decodeRun(KeyedUnarchiver &unarchiver)
{
    StyledText::Run run;
    TextAttributes &a = run.attributes;
    // No range checks here: decodeStyledText validates the length against the string.
    run.length = unarchiver.decodeInt(LengthField);
    a.fontFamily = unarchiver.decodeString(FontFamilyField);
    a.fontSize = unarchiver.decodeDouble(FontSizeField);
    a.bold = unarchiver.decodeBool(BoldField);
    a.italic = unarchiver.decodeBool(ItalicField);
    a.underline = unarchiver.decodeBool(UnderlineField);
    a.strikeOut = unarchiver.decodeBool(StrikeOutField);
    a.foreground = decodeColour(unarchiver, ForegroundField);
    a.background = decodeColour(unarchiver, BackgroundField);
    a.link = unarchiver.decodeString(LinkField);
    a.alignment = Qt::Alignment::fromInt(int(unarchiver.decodeInt(AlignmentField)));
    // The file name is read only when picture data is present.
    if (unarchiver.containsValueForKey(PictureField))
        a.picture = StyledPicture { unarchiver.decodeData(PictureField),
            unarchiver.decodeString(PictureNameField) };
    return run;
}

void encodeStyledText(const StyledText &text, KeyedArchiver &archiver)
{
    // runs() covers the whole string with no two equal neighbours. For example, "ab" with only 'a'
    // bold gives two runs of length 1.
    archiver.encodeString(StringField, text.string());
    QVariantList runs;
    for (const StyledText::Run &run : text.runs())
        runs.append(QVariant::fromValue(run));
    archiver.encodeObject(RunsField, runs);
}

// The runs must cover the string exactly, and a picture may sit only on
// attachment characters, or the text would break its own rules. The text is
// built by appending run after run, so a text of many runs (a page full of
// links) decodes in time linear in its runs.
StyledText decodeStyledText(KeyedUnarchiver &unarchiver)
{
    // On failure the text built so far is returned, so callers must check the unarchiver's state
    // rather than the result.
    const QString string = unarchiver.decodeString(StringField);
    const QVariantList runs = unarchiver.decodeObjectOf<QVariantList>(RunsField);
    StyledText text;
    qsizetype start = 0;
    for (const QVariant &item : runs) {
        // A run that failed inside decodeRun, for example on a bad colour, has already marked the
        // unarchiver, so the loop stops before using it.
        if (unarchiver.failed())
            break;
        const auto *run = item.metaType() == QMetaType::fromType<StyledText::Run>()
            ? static_cast<const StyledText::Run *>(item.constData())
            : nullptr;
        if (!run) {
            unarchiver.fail(QStringLiteral("a styled text in the archive has a run of another class"));
            break;
        }
        // Compared as size minus start so that a huge archived length cannot overflow a sum. For
        // example, with a string of 5 and start 3, a length of 3 fails.
        if (run->length <= 0 || run->length > string.size() - start) {
            unarchiver.fail(
                QStringLiteral("a styled text in the archive has runs that do not fit its string"));
            break;
        }
        const QStringView covered = QStringView(string).mid(start, run->length);
        if (run->attributes.picture && std::any_of(covered.begin(), covered.end(), [](QChar c) {
                return c != StyledText::AttachmentCharacter;
            })) {
            unarchiver.fail(QStringLiteral(
                "a styled text in the archive has a picture on a character other than an attachment"));
            break;
        }
        // Each run is appended as its own StyledText with the run's attributes over exactly the
        // covered characters.
        text.append(StyledText(covered.toString(), run->attributes));
        start += run->length;
    }
    // Runs that stop short fail too: a string of 5 with runs of 2 and 2 leaves one character
    // uncovered. An empty string with no runs passes.
    if (!unarchiver.failed() && start != string.size())
        unarchiver.fail(QStringLiteral("a styled text in the archive has runs that do not fit its string"));
    return text;
}

} // namespace

// Only StyledText gets an identity function, so two values sharing one copy are archived once;
// runs are always archived separately.
QList<ArchivedClass> StyledTextArchiving::archivedClasses()
{
    return {
        KeyedArchiveRegistry::makeClass<StyledText>(StyledTextClass, {}, encodeStyledText, decodeStyledText,
            [](const StyledText &text) { return text.identity(); }),
        KeyedArchiveRegistry::makeClass<StyledText::Run>(RunClass, {}, encodeRun, decodeRun),
    };
}
