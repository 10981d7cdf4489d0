#pragma once

#include "model/PlainOrStyledText.h"
#include "model/ShortcutTreeNode.h"

#include <QStringList>
#include <variant>
#include <vector>

// The snippet mark-up: tags that begin with "%" inside an expansion (a
// literal "%", date and time codes, date shifts, nested shortcuts, the cursor
// mark). An expansion is split at its tags into parts, each tag replaced by
// what it stands for, and the parts are joined into the text to paste: plain
// when everything is plain, styled otherwise. Malformed tags become a red
// marker; a build never fails.
namespace snippetsParser {

inline const QString SyntaxErrorMarker = QStringLiteral("{syntax error}");
inline const QString FormattedTimeMarker = QStringLiteral("{formated date and time}");

// The work one build may do (parts made and characters collected, nested expansions included). Past it,
// nested shortcuts are no longer expanded but shown as their tag in red, so shortcuts that name each other
// many times over cannot stall the program.
constexpr int MaxBuildParts = 10'000;
constexpr qsizetype MaxBuildCharacters = 1 << 20;
// Each nested shortcut is looked up in the whole tree and nests the build one level deeper, so their number
// is bounded on its own: a chain of shortcuts each naming the next stays a few milliseconds of work.
constexpr int MaxNestedShortcuts = 100;

struct Part;
using Parts = std::vector<Part>;

// One element of a parts list: plain text, styled text, or the parts of a nested expansion. A marker is the
// red text that stands for a tag in error; the text after it does not take on its colour.
struct Part
{
    std::variant<QString, StyledText, Parts> value;
    bool marker = false;
};

// A built expansion: the text to paste and where the caret must end in it.
struct Expansion
{
    PlainOrStyledText text;
    // An index into the text, -1 when the expansion has no cursor mark; the first mark wins.
    qsizetype cursor = -1;
};

// The text to paste for the expansion in the application, without expanding the named shortcuts again, and
// its cursor offset. Nested shortcuts are looked up in the given root nodes. Drops the cached date at the
// end.
Expansion createExpansion(const ShortcutNodeList &shortcuts, const PlainOrStyledText &text,
    const QString &forApp, const QStringList &withoutKeys = {});

// The range of the text (styled for styled text); the empty text, with a log line, when the range runs past
// the end.
PlainOrStyledText validatedSubstringWithRange(
    const PlainOrStyledText &text, qsizetype start, qsizetype length);
// Whether a part is styled text or a nested expansion.
bool hasAttributedString(const Parts &parts);

} // namespace snippetsParser
