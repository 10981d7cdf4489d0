/*
 * Keeps styled text as one string plus a list of runs, each a start, a length and TextAttributes,
 * all held in shared Data. Every change to the runs goes through appendRun and appendRuns, which
 * clip, rebase and merge, so the runs stay contiguous from 0 and no two neighbours carry equal
 * attributes. A picture is a run whose attributes carry it, over one attachment character per
 * picture. Conversion to and from QTextDocument and HTML is left to StyledTextDocument.
 */
#include "StyledText.h"

#include "StyledTextDocument.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>

class StyledText::Data : public QSharedData
{
public:
    QString text;
    QList<Run> runs; // contiguous from 0 to text.size(), adjacent runs never equal
};

namespace {

using Run = StyledText::Run;

// Adds a stretch at the end of runs, merging it into the last run when the
// attributes are equal, so the list stays in its merged form.
void appendRun(QList<Run> &runs, qsizetype length, const TextAttributes &attributes)
{
    // Empty and negative stretches are dropped, which is how appendRuns skips source runs that lie
    // outside its range.
    if (length <= 0)
        return;
    if (!runs.isEmpty() && runs.last().attributes == attributes) {
        runs.last().length += length;
        return;
    }
    // The start follows the previous run, so every appended run is rebased and the list stays
    // contiguous from 0, whatever its start was in the source.
    const qsizetype start = runs.isEmpty() ? 0 : runs.last().start + runs.last().length;
    runs.append({ start, length, attributes });
}

// Appends the part of source that lies in [from, to).
void appendRuns(QList<Run> &runs, const QList<Run> &source, qsizetype from, qsizetype to)
{
    for (const Run &run : source) {
        // For example, runs [0,5) and [5,10) clipped to [3,7) give 2 and 2 characters, which land
        // at [0,2) and [2,4) in an empty list. Runs wholly outside the range give a length of 0 or
        // less.
        const qsizetype start = std::max(run.start, from);
        const qsizetype end = std::min(run.start + run.length, to);
        appendRun(runs, end - start, run.attributes);
    }
}

// A character that follows a picture continues its style, not the picture.
TextAttributes withoutPicture(TextAttributes attributes)
{
    attributes.picture.reset();
    return attributes;
}

} // namespace

StyledText::StyledText()
    : d(new Data)
{ }

StyledText::StyledText(const QString &text, const TextAttributes &attributes)
    : d(new Data)
{
    d->text = text;
    appendRun(d->runs, text.size(), attributes);
}

StyledText StyledText::fromPicture(const StyledPicture &picture, const TextAttributes &attributes)
{
    TextAttributes withPicture = attributes;
    withPicture.picture = picture;
    return StyledText(QString(AttachmentCharacter), withPicture);
}

StyledText::StyledText(const StyledText &) = default;
StyledText &StyledText::operator=(const StyledText &) = default;
StyledText::~StyledText() = default;

const QString &StyledText::string() const
{
    return d->text;
}

qsizetype StyledText::length() const
{
    return d->text.size();
}

bool StyledText::isEmpty() const
{
    return d->text.isEmpty();
}

QList<StyledText::Run> StyledText::runs() const
{
    return d->runs;
}

TextAttributes StyledText::attributesAt(qsizetype index) const
{
    if (index < 0 || index >= length())
        return {};
    // upper_bound finds the first run that starts after index, and the run before it holds index.
    // With runs at 0 and 5, index 5 passes both and takes the run at 5. The range check above
    // guarantees there is a run before it.
    const auto after = std::upper_bound(
        d->runs.cbegin(), d->runs.cend(), index, [](qsizetype i, const Run &run) { return i < run.start; });
    return std::prev(after)->attributes;
}

void StyledText::setAttributes(qsizetype start, qsizetype length, const TextAttributes &attributes)
{
    const qsizetype from = std::clamp<qsizetype>(start, 0, this->length());
    // A negative length counts as 0 and both ends are clamped into the text, so an out-of-range
    // request changes less, or nothing.
    const qsizetype to = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), from, this->length());
    if (from == to)
        return;
    // The list is rebuilt from the part before, the new stretch and the part after, so appendRun
    // merges the stretch with any equal neighbour.
    QList<Run> runs;
    appendRuns(runs, d->runs, 0, from);
    appendRun(runs, to - from, attributes);
    appendRuns(runs, d->runs, to, this->length());
    d->runs = runs;
}

StyledText StyledText::substring(qsizetype start, qsizetype length) const
{
    const qsizetype from = std::clamp<qsizetype>(start, 0, this->length());
    const qsizetype to = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), from, this->length());
    StyledText result;
    result.d->text = d->text.mid(from, to - from);
    QList<Run> clipped;
    // The clipped runs are rebased to start at 0 in the new text.
    appendRuns(clipped, d->runs, from, to);
    result.d->runs = clipped;
    return result;
}

void StyledText::append(const StyledText &other)
{
    const StyledText tail = other; // keeps the data alive when other is *this
    d->text += tail.d->text;
    appendRuns(d->runs, tail.d->runs, 0, tail.length());
}

void StyledText::append(const QString &text)
{
    const TextAttributes attributes
        = isEmpty() ? TextAttributes() : withoutPicture(d->runs.last().attributes);
    d->text += text;
    appendRun(d->runs, text.size(), attributes);
}

StyledText StyledText::withoutNul() const
{
    if (!d->text.contains(QChar(0)))
        return *this;
    StyledText result;
    // Each run is cleaned on its own, so it keeps its attributes over its shorter text. A run that
    // held only NULs becomes empty and is dropped.
    for (const Run &run : d->runs)
        result.append(StyledText(withoutNul(d->text.mid(run.start, run.length)), run.attributes));
    return result;
}

QString StyledText::withoutNul(const QString &text)
{
    return text.contains(QChar(0)) ? QString(text).remove(QChar(0)) : text;
}

bool StyledText::hasPictures() const
{
    return std::any_of(
        d->runs.cbegin(), d->runs.cend(), [](const Run &run) { return run.attributes.picture.has_value(); });
}

QList<StyledPicture> StyledText::pictures() const
{
    QList<StyledPicture> result;
    for (const Run &run : d->runs) {
        if (!run.attributes.picture)
            continue;
        // Each attachment character of a picture run counts, so a merged run of two equal pictures
        // yields the picture twice.
        for (qsizetype i = run.start; i < run.start + run.length; ++i) {
            if (d->text.at(i) == AttachmentCharacter)
                result.append(*run.attributes.picture);
        }
    }
    return result;
}

// Runs of identical pictures merge, so the name is written before every
// attachment character of a run, not once per run. A picture without a file
// name adds nothing: empty parentheses would only be noise in menus and lists.
QString StyledText::convertToString() const
{
    QString result;
    result.reserve(d->text.size());
    for (const Run &run : d->runs) {
        const QStringView characters = QStringView(d->text).mid(run.start, run.length);
        // Plain text runs, and pictures without a file name, are copied as they stand.
        if (!run.attributes.picture || run.attributes.picture->fileName.isEmpty()) {
            result += characters;
            continue;
        }
        const QString name = QStringLiteral("(%1)").arg(run.attributes.picture->fileName);
        for (QChar c : characters) {
            if (c == AttachmentCharacter)
                result += name;
            result += c;
        }
    }
    return result;
}

StyledText StyledText::fromDocument(const QTextDocument &document)
{
    return StyledTextDocument::read(document, StyledTextDocument::PictureSources::WithDocumentResources);
}

void StyledText::toDocument(QTextDocument &document) const
{
    StyledTextDocument::write(*this, document, StyledTextDocument::PictureNames::Resources);
}

// Qt writes the document's default font as the body style; a reader would
// give every character that font, so it is left out.
QString StyledText::toHtml() const
{
    QTextDocument document;
    // Pictures are written as data URLs, so the HTML carries them inline.
    StyledTextDocument::write(*this, document, StyledTextDocument::PictureNames::DataUrls);
    static const QRegularExpression bodyStyle(QStringLiteral("<body style=\"[^\"]*\">"));
    return document.toHtml().replace(bodyStyle, QStringLiteral("<body>"));
}

StyledText StyledText::fromHtml(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return StyledTextDocument::read(document, StyledTextDocument::PictureSources::EmbeddedOrLocalFiles);
}

bool StyledText::operator==(const StyledText &other) const
{
    // Two texts that share their data are equal without comparing text and runs.
    return d == other.d || (d->text == other.d->text && d->runs == other.d->runs);
}

bool StyledText::isSharedWith(const StyledText &other) const
{
    return d.constData() == other.d.constData();
}

const void *StyledText::identity() const
{
    return d.constData();
}
