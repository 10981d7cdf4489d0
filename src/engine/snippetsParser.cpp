#include "snippetsParser.h"

#include "engine/MTimer.h"
#include "engine/SnippetTag.h"
#include "foundation/Logging.h"
#include "model/findString.h"

#include <algorithm>
#include <limits>

namespace snippetsParser {

namespace {

StyledText red(const QString &text)
{
    TextAttributes attributes;
    attributes.foreground = QColor(Qt::red);
    return StyledText(text, attributes);
}

// The leading integer of the text: white space skipped, an optional sign, then the digits; 0 without digits.
// A value too large for 64 bits is held at the nearest limit.
qint64 integerValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const bool negative = i < text.size() && text.at(i) == u'-';
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const int digit = text.at(i).unicode() - u'0';
        if (__builtin_mul_overflow(value, qint64(10), &value)
            || __builtin_add_overflow(value, negative ? -digit : digit, &value))
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return value;
}

// The parts of one text and the offset in the build's result just after them.
struct Collected
{
    Parts parts;
    qsizetype end = 0;
};

// Splits one build's expansions, keeping count of its work across nested expansions.
class Splitter
{
public:
    Splitter(const ShortcutNodeList &shortcuts, const QString &app)
        : m_shortcuts(shortcuts)
        , m_app(app)
    { }

    // The text starts at the offset in the whole build's result, so that a cursor mark inside a nested
    // expansion still points into the pasted text.
    Collected split(const PlainOrStyledText &text, const QStringList &ignore, qsizetype offset)
    {
        const QString &chars = text.string();
        const qsizetype length = chars.size();
        Collected collected { {}, offset };
        qsizetype run = 0;
        qsizetype s = 0;
        while (s < length) {
            if (chars.at(s) != u'%') {
                ++s;
                continue;
            }
            if (run < s)
                add(collected, validatedSubstringWithRange(text, run, s - run));
            const SnippetTag tag = SnippetTag::scan(chars, s);
            if (tag.kind == SnippetTag::Error) {
                addMarker(collected, SyntaxErrorMarker);
                run = s++; // the "%" starts the next literal run
                continue;
            }
            apply(tag, text, chars.mid(s, tag.end() - s), ignore, collected);
            run = s = tag.end();
        }
        if (run < length)
            add(collected, validatedSubstringWithRange(text, run, length - run));
        return collected;
    }

    qsizetype cursor() const { return m_cursor; }

private:
    void apply(const SnippetTag &tag, const PlainOrStyledText &text, const QString &tagText,
        const QStringList &ignore, Collected &collected)
    {
        const QString body = text.string().mid(tag.start, tag.length);
        switch (tag.kind) {
        case SnippetTag::CursorMark:
            if (text.isStyled())
                add(collected, tagText);
            else if (m_cursor < 0)
                m_cursor = collected.end;
            break;
        case SnippetTag::Percent:
            add(collected, QStringLiteral("%"));
            break;
        case SnippetTag::TimeCode:
            add(collected, m_timer.replaceTimeCode(tagText.at(1)));
            break;
        case SnippetTag::NestedShortcut:
            addNested(body, tagText, ignore, collected);
            break;
        case SnippetTag::FormattedTime:
            addMarker(collected, FormattedTimeMarker);
            break;
        case SnippetTag::DateShift:
            m_timer.shiftDateOn(integerValue(QStringView(body).chopped(1)), body.back());
            break;
        case SnippetTag::Error:
            break;
        }
    }

    void addNested(
        const QString &name, const QString &tagText, const QStringList &ignore, Collected &collected)
    {
        std::optional<PlainOrStyledText> expansion;
        if (withinBudget() && m_lookups < MaxNestedShortcuts && !findString::hasStringItem(ignore, name)) {
            ++m_lookups;
            expansion = findString::findExpansionForShortcut(m_shortcuts, name, m_app);
        }
        if (!expansion) {
            addMarker(collected, tagText);
            return;
        }
        Collected nested = split(*expansion, ignore + QStringList { name }, collected.end);
        collected.parts.push_back({ std::move(nested.parts) });
        collected.end = nested.end;
        ++m_partCount;
    }

    void add(Collected &collected, const PlainOrStyledText &text, bool marker = false)
    {
        collected.end += text.length();
        m_characterCount += text.length();
        ++m_partCount;
        if (const StyledText *styled = text.styled())
            collected.parts.push_back({ *styled, marker });
        else
            collected.parts.push_back({ *text.plain(), marker });
    }

    void addMarker(Collected &collected, const QString &text) { add(collected, red(text), true); }

    bool withinBudget() const { return m_partCount < MaxBuildParts && m_characterCount < MaxBuildCharacters; }

    const ShortcutNodeList &m_shortcuts;
    QString m_app;
    int m_partCount = 0;
    int m_lookups = 0;
    qsizetype m_characterCount = 0;
    qsizetype m_cursor = -1;
    // The date that the build's codes print, shifts included.
    MTimer m_timer;
};

QString joinPlain(const Parts &parts)
{
    QString result;
    for (const Part &part : parts)
        result += std::get<QString>(part.value);
    return result;
}

// Appends the parts as styled text. A plain part continues `style`: the style of the text before it, which
// every part of the expansion's own text sets (none at the start; a marker leaves it). A nested expansion
// is joined on its own, from no style. Returns whether any text of the expansion's own was appended.
bool appendStyled(StyledText &result, const Parts &parts, TextAttributes &style)
{
    bool ownText = false;
    for (const Part &part : parts) {
        if (const auto *plain = std::get_if<QString>(&part.value)) {
            result.append(StyledText(*plain, style));
            ownText = ownText || !plain->isEmpty();
        } else if (const auto *styled = std::get_if<StyledText>(&part.value)) {
            result.append(*styled);
            if (!part.marker && !styled->isEmpty()) {
                style = styled->attributesAt(styled->length() - 1);
                ownText = true;
            }
        } else {
            StyledText nested;
            TextAttributes nestedStyle;
            if (appendStyled(nested, std::get<Parts>(part.value), nestedStyle)) {
                style = nestedStyle;
                ownText = true;
            }
            result.append(nested);
        }
    }
    return ownText;
}

StyledText joinStyled(const Parts &parts)
{
    StyledText result;
    TextAttributes style;
    appendStyled(result, parts, style);
    return result;
}

} // namespace

Expansion createExpansion(const ShortcutNodeList &shortcuts, const PlainOrStyledText &text,
    const QString &forApp, const QStringList &withoutKeys)
{
    Splitter splitter(shortcuts, forApp);
    const Parts parts = splitter.split(text, withoutKeys, 0).parts;
    if (!text.isStyled() && !hasAttributedString(parts))
        return { joinPlain(parts), splitter.cursor() };
    return { joinStyled(parts), splitter.cursor() };
}

PlainOrStyledText validatedSubstringWithRange(
    const PlainOrStyledText &text, qsizetype start, qsizetype length)
{
    if (start < 0 || length < 0 || start + length > text.length()) {
        qCWarning(lcEngine, "error: %lld + %lld > %lld", qlonglong(start), qlonglong(length),
            qlonglong(text.length()));
        return text.isStyled() ? PlainOrStyledText(StyledText()) : PlainOrStyledText(QString());
    }
    if (const StyledText *styled = text.styled())
        return styled->substring(start, length);
    return text.plain()->mid(start, length);
}

bool hasAttributedString(const Parts &parts)
{
    return std::any_of(parts.begin(), parts.end(),
        [](const Part &part) { return !std::holds_alternative<QString>(part.value); });
}

} // namespace snippetsParser
