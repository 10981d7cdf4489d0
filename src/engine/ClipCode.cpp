/*
 * Turns a typed word into a ClipCode. The separator letters are tested in a fixed order, the
 * numbers are read with numberIn, and the clips are checked against the history size. For a run,
 * only the last number is checked against the count, because the first is already a non-negative
 * number below it.
 */
#include "ClipCode.h"

#include <QStringList>

namespace {

// The number a piece of a code stands for: digits only.
std::optional<qsizetype> numberIn(QStringView piece)
{
    // Only ASCII digits pass, so signs, spaces and other digit scripts fail; toLongLong still
    // rejects a number too large to hold.
    if (piece.isEmpty())
        return std::nullopt;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qsizetype number = piece.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

bool isClip(std::optional<qsizetype> index, qsizetype clipCount)
{
    // A clip exists when 0 <= index < clipCount; with 3 clips only 0, 1 and 2 qualify.
    return index && *index >= 0 && *index < clipCount;
}

std::optional<ClipCode> single(std::optional<qsizetype> index, qsizetype clipCount, ClipCode::Action action)
{
    if (!isClip(index, clipCount))
        return std::nullopt;
    return ClipCode { *index, *index, {}, action };
}

// ";N<separator>M": clips N to M, each followed by the text.
std::optional<ClipCode> run(QStringView code, QChar separator, const QString &follower, qsizetype clipCount)
{
    const QList<QStringView> pieces = code.split(separator);
    // ";1-2-3" splits into three pieces and is rejected.
    if (pieces.size() != 2)
        return std::nullopt;
    const auto first = numberIn(pieces[0]);
    const auto last = numberIn(pieces[1]);
    // ";3-1" and ";2-2" fail because first must be below last; ";1-5" with 3 clips fails on the
    // last.
    if (!first || !last || *first >= *last || !isClip(last, clipCount))
        return std::nullopt;
    return ClipCode { *first, *last, follower, ClipCode::Action::Paste };
}

} // namespace

std::optional<ClipCode> ClipCode::parse(const QString &word, qsizetype clipCount)
{
    if (!word.startsWith(Prefix))
        return std::nullopt;
    // The first rule whose letter the word holds decides, even when the word then fails it.
    const QStringView code = QStringView(word).mid(Prefix.size());
    // Because the order of checks decides, ";x1-2" is judged as a run and fails on "x1" rather
    // than being read as a removal.
    if (code.contains(u'-'))
        return run(code, u'-', QStringLiteral("\n"), clipCount);
    if (code.contains(u't'))
        return run(code, u't', QStringLiteral("\t"), clipCount);
    // The x must lead: ";1x" holds an x but does not start with one, so it is no code.
    if (code.contains(u'x')) {
        if (!code.startsWith(u'x'))
            return std::nullopt;
        return single(numberIn(code.mid(1)), clipCount, Action::PasteAndRemove);
    }
    if (code.contains(u's')) {
        if (!code.endsWith(u's'))
            return std::nullopt;
        // The number is what precedes the first s, so ";4s" gives clip 4, and so does ";4ss".
        return single(numberIn(code.left(code.indexOf(u's'))), clipCount, Action::PasteAndMakeShortcut);
    }
    // ";0" pastes clip 0; ";" alone leaves an empty code, which numberIn rejects.
    return single(numberIn(code), clipCount, Action::Paste);
}
