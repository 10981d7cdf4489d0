/*
 * Turns RTF bytes into StyledText in one forward pass. run reads the bytes, passing backslash
 * sequences to readControl and braces to a group stack whose entries carry each level's
 * destination, character attributes and Unicode fallback count. Literal bytes collect in a buffer
 * and are decoded with the current code page whenever a control, brace or table entry ends.
 * Decoded text goes, by destination, to the result, to the current font table entry or to an
 * attachment name. Font and color tables fill lookups that later \f and \cf words read, and a
 * closed NeXTGraphic group adds its picture from the pictures map.
 */
#include "RtfReader.h"

#include <QSet>

namespace {

// Groups whose contents are no text of the document.
const QSet<QByteArray> &skippedDestinations()
{
    // A word here marks the rest of its group as skipped, nested groups included, since openGroup
    // copies the parent's destination.
    static const QSet<QByteArray> words { "stylesheet", "info", "pict", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "object", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "filetbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl" };
    return words;
}

// The character that follows an attachment's group in the text, standing for its picture.
constexpr QChar AttachmentPlaceholder = QChar(0x00AC);
// Control words longer than this are read as text from there on.
constexpr int MaximumWordLength = 32;
// Read as windows-1252 through codePageName until \ansicpg or a charset word names another code
// page.
constexpr int DefaultCodePage = 1252;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a non-hex character; readControl then drops the escape.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The decoder's name of a Windows code page number as \ansicpg gives it.
QByteArray codePageName(int codePage)
{
    // Any number not listed maps to windows-<n>; setCodePage refuses a name the decoder does not
    // know.
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 10000:
        return "macintosh";
    case 437:
    case 850:
        return "IBM" + QByteArray::number(codePage);
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

} // namespace

Result<StyledText> RtfReader::read(const QByteArray &rtf, const Pictures &pictures)
{
    // Only the prefix is checked here. Reading stops when the outer group closes or the data ends,
    // so truncated input still gives the text read so far.
    if (!rtf.startsWith("{\\rtf"))
        return Result<StyledText>::failure(QStringLiteral("The styled text is no RTF"));
    return RtfReader(rtf, pictures).run();
}

RtfReader::RtfReader(const QByteArray &rtf, const Pictures &pictures)
    : m_rtf(rtf)
    , m_pictures(pictures)
    , m_decoder(codePageName(DefaultCodePage).constData())
{ }

StyledText RtfReader::run()
{
    // CR and LF bytes outside controls are dropped as formatting. Breaks in the text come only
    // from \par, \line or a backslash before a newline.
    while (m_position < m_rtf.size()) {
        const char byte = m_rtf.at(m_position);
        if (byte == '\\') {
            readControl();
            continue;
        }
        ++m_position;
        if (byte == '{') {
            // Nesting deeper than MaximumDepth, or a brace that closes the outer group, stops
            // reading. The text read so far is returned.
            if (!openGroup())
                break;
        } else if (byte == '}') {
            if (!closeGroup())
                break;
        } else if (byte != '\r' && byte != '\n') {
            addByte(byte);
        }
    }
    // Decodes bytes still buffered when the data ends without a closing brace.
    flushBytes();
    return m_text;
}

bool RtfReader::openGroup()
{
    // Buffered bytes are flushed under the old group's destination and attributes before the new
    // group starts. A Unicode fallback still owed is cancelled at any group boundary.
    flushBytes();
    m_fallbackLeft = 0;
    if (m_groups.size() >= MaximumDepth)
        return false;
    // A new group starts as a copy of the enclosing one, so attributes and a skipped destination
    // carry inward and are restored when it closes.
    Group group = m_groups.isEmpty() ? Group() : current();
    m_groups.append(std::move(group));
    return true;
}

bool RtfReader::closeGroup()
{
    flushBytes();
    m_fallbackLeft = 0;
    if (m_groups.isEmpty())
        return false;
    const Group closed = m_groups.takeLast();
    // Only the outermost of nested attachment groups ends the attachment, so the name text
    // gathered across its inner groups is used once.
    const bool attachmentEnds = closed.destination == Destination::Attachment
        && (m_groups.isEmpty() || current().destination != Destination::Attachment);
    if (attachmentEnds)
        endAttachment(m_entryText.trimmed(), closed.attributes);
    // The document's own group closed: what follows is no part of it.
    return !m_groups.isEmpty();
}

void RtfReader::readControl()
{
    ++m_position; // the backslash
    if (m_position >= m_rtf.size())
        return;
    const char first = m_rtf.at(m_position);
    if (first == '\'') {
        // Two hex digits: one byte in the code page, decoded with its neighbours.
        const int high = m_position + 1 < m_rtf.size() ? hexValue(m_rtf.at(m_position + 1)) : -1;
        const int low = m_position + 2 < m_rtf.size() ? hexValue(m_rtf.at(m_position + 2)) : -1;
        // A short or malformed escape uses up at most three characters and adds nothing.
        m_position = std::min(m_position + 3, m_rtf.size());
        if (high >= 0 && low >= 0)
            addByte(char(high * 16 + low));
        return;
    }
    flushBytes();
    // A non-letter after the backslash is a one-character control symbol.
    if (!isLetter(first)) {
        ++m_position;
        controlSymbol(first);
        return;
    }
    const qsizetype start = m_position;
    while (
        m_position < m_rtf.size() && isLetter(m_rtf.at(m_position)) && m_position - start < MaximumWordLength)
        ++m_position;
    const QByteArray word = m_rtf.mid(start, m_position - start);
    std::optional<int> parameter;
    qsizetype digits = m_position;
    // A parameter is an optional minus followed by digits. A minus with no digits after it is left
    // in place and read as text.
    const bool negative = digits < m_rtf.size() && m_rtf.at(digits) == '-';
    if (negative)
        ++digits;
    if (digits < m_rtf.size() && isDigit(m_rtf.at(digits))) {
        qint64 value = 0;
        for (; digits < m_rtf.size() && isDigit(m_rtf.at(digits)); ++digits)
            value = std::min<qint64>(value * 10 + (m_rtf.at(digits) - '0'), std::numeric_limits<int>::max());
        parameter = int(negative ? -value : value);
        m_position = digits;
    }
    // One space ends a control word and is no text.
    if (m_position < m_rtf.size() && m_rtf.at(m_position) == ' ')
        ++m_position;
    controlWord(word, parameter);
}

void RtfReader::controlWord(const QByteArray &word, std::optional<int> parameter)
{
    // \bin is handled before the skipped-group test, so binary data is passed over even inside
    // skipped groups, where braces within it would otherwise upset the stack. A missing or
    // negative count skips nothing.
    if (word == "bin") {
        // Raw bytes that may hold anything, braces too.
        m_position += std::min<qint64>(std::max(parameter.value_or(0), 0), m_rtf.size() - m_position);
        return;
    }
    // Inside a skipped group every other word is ignored, code page and Unicode words included.
    if (m_groups.isEmpty() || current().destination == Destination::Skipped)
        return;
    Group &group = current();
    if (skippedDestinations().contains(word)) {
        group.destination = Destination::Skipped;
    } else if (word == "fonttbl" || word == "colortbl" || word == "NeXTGraphic") {
        // Starting a table or attachment clears any entry being built, so an unfinished earlier
        // entry is dropped.
        group.destination = word == "fonttbl" ? Destination::FontTable
            : word == "colortbl"              ? Destination::ColorTable
                                              : Destination::Attachment;
        m_entryText.clear();
        m_entryColor = QColor();
    } else if (word == "ansicpg") {
        setCodePage(parameter.value_or(DefaultCodePage));
    } else if (word == "ansi" || word == "mac" || word == "pc" || word == "pca") {
        setCodePage(word == "ansi" ? DefaultCodePage : word == "mac" ? 10000 : word == "pc" ? 437 : 850);
    } else if (word == "uc") {
        // The count belongs to the group, so it reverts when the group closes. With no number it
        // is 1.
        group.unicodeFallback = std::max(parameter.value_or(1), 0);
    } else if (word == "u" && parameter) {
        // A signed 16-bit unit: negative values stand for those above 32767.
        addText(QString(QChar(char16_t(*parameter))));
        // addByte then drops that many following bytes, which hold the substitute text; each \'
        // escape counts as one byte.
        m_fallbackLeft = group.unicodeFallback;
    } else if (word == "par" || word == "line") {
        // A line break inside a paragraph pastes as a new line too.
        addText(QStringLiteral("\n"));
    } else if (word == "tab") {
        addText(QStringLiteral("\t"));
    } else if (group.destination == Destination::FontTable || group.destination == Destination::ColorTable) {
        // Inside a table, the remaining words describe the entry, not the style of the text.
        tableEntry(word, parameter);
    } else {
        // Words that characterAttribute does not know are ignored there.
        characterAttribute(word, parameter);
    }
}

void RtfReader::controlSymbol(char symbol)
{
    // Escaped backslashes and braces are text bytes, so a pending Unicode fallback drops them like
    // any other byte.
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        addByte(symbol);
        break;
    case '~':
        addText(QString(QChar(0x00A0)));
        break;
    case '_':
        addText(QString(QChar(0x2011)));
        break;
    case '*':
        // Destinations marked so may be passed over by readers that do not know them; this one knows none.
        if (!m_groups.isEmpty())
            current().destination = Destination::Skipped;
        break;
    case '\r':
    case '\n':
        addText(QStringLiteral("\n"));
        break;
    default:
        break;
    }
}

void RtfReader::characterAttribute(const QByteArray &word, std::optional<int> parameter)
{
    TextAttributes &attributes = current().attributes;
    // A toggle word with no parameter or a non-zero one turns the attribute on; for example, \b0
    // turns bold off.
    const bool on = !parameter || *parameter != 0;
    if (word == "b")
        attributes.bold = on;
    else if (word == "i")
        attributes.italic = on;
    else if (word == "ul")
        attributes.underline = on;
    else if (word == "ulnone")
        attributes.underline = false;
    else if (word == "strike")
        attributes.strikeOut = on;
    else if (word == "fs")
        attributes.fontSize = parameter && *parameter > 0 ? *parameter / 2.0 : 0;
    else if (word == "f")
        attributes.fontFamily = m_fonts.value(parameter.value_or(0));
    else if (word == "cf")
        attributes.foreground = m_colors.value(parameter.value_or(0));
}

void RtfReader::tableEntry(const QByteArray &word, std::optional<int> parameter)
{
    if (word == "f") {
        // Sets the number that the next font name is stored under once its semicolon arrives.
        m_fontNumber = parameter.value_or(0);
        return;
    }
    if (word != "red" && word != "green" && word != "blue")
        return;
    // The first component of an entry starts it from black, so any missing components stay 0. An
    // entry with no components stays invalid.
    if (!m_entryColor.isValid())
        m_entryColor = QColor(0, 0, 0);
    // For example, \red300 is stored as 255 and \red-5 as 0.
    const int value = std::clamp(parameter.value_or(0), 0, 255);
    if (word == "red")
        m_entryColor.setRed(value);
    else if (word == "green")
        m_entryColor.setGreen(value);
    else
        m_entryColor.setBlue(value);
}

void RtfReader::setCodePage(int codePage)
{
    QStringDecoder decoder(codePageName(codePage).constData());
    // A code page the decoder does not know keeps the one before.
    if (decoder.isValid())
        m_decoder = std::move(decoder);
}

void RtfReader::addByte(char byte)
{
    // Fallback bytes are consumed before the group checks, so they are dropped even where the text
    // would be skipped anyway.
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    if (m_groups.isEmpty())
        return;
    const Destination destination = current().destination;
    if (destination == Destination::Skipped)
        return;
    // A semicolon ends a table entry; the name bytes before it are decoded first so that the entry
    // gets them.
    if (byte == ';' && (destination == Destination::FontTable || destination == Destination::ColorTable)) {
        flushBytes();
        endTableEntry();
        return;
    }
    m_bytes.append(byte);
}

void RtfReader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Decoding whole runs rather than single bytes lets multibyte code pages such as UTF-8 join
    // their bytes. QStringDecoder keeps state between calls, so a sequence cut by a flush is
    // finished by the next call.
    const QString text = m_decoder.decode(m_bytes);
    m_bytes.clear();
    addText(text);
}

void RtfReader::addText(const QString &text)
{
    if (text.isEmpty() || m_groups.isEmpty())
        return;
    switch (current().destination) {
    case Destination::Text: {
        // After an attachment, the placeholder for its picture is dropped once, if it is the first
        // character of the next text. The flag is cleared either way.
        const bool placeholder
            = std::exchange(m_placeholderDue, false) && text.front() == AttachmentPlaceholder;
        // Each piece carries the attributes of the group it was read in.
        m_text.append(StyledText(placeholder ? text.mid(1) : text, current().attributes));
        break;
    }
    case Destination::FontTable:
    case Destination::Attachment:
        // Font names and attachment names gather in m_entryText; color tables keep only their
        // numbers.
        m_entryText += text;
        break;
    case Destination::ColorTable:
    case Destination::Skipped:
        break;
    }
}

void RtfReader::endTableEntry()
{
    if (current().destination == Destination::FontTable)
        m_fonts.insert(m_fontNumber, m_entryText.trimmed());
    else
        m_colors.append(m_entryColor);
    m_entryText.clear();
    m_entryColor = QColor();
}

void RtfReader::endAttachment(const QString &name, const TextAttributes &attributes)
{
    m_placeholderDue = true;
    // The picture is looked up by the attachment's name. A name that is not in the map adds no
    // picture, but the placeholder is still dropped.
    const QByteArray picture = m_pictures.value(name);
    if (!picture.isEmpty())
        m_text.append(StyledText::fromPicture({ picture, name }, attributes));
}
