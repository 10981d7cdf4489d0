#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <optional>

class QTextDocument;

// A picture held inside styled text at one U+FFFC character.
struct StyledPicture
{
    QByteArray data; // the image file's bytes (PNG, JPEG, ...)
    QString fileName; // the name it had as a file, e.g. "pic.png"

    bool operator==(const StyledPicture &) const = default;
};

// The attributes of one character. An unset value is the empty string, a zero
// size, an invalid colour or no alignment.
struct TextAttributes
{
    QString fontFamily;
    qreal fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor foreground;
    QColor background;
    QString link;
    Qt::Alignment alignment; // paragraph alignment; empty means natural
    std::optional<StyledPicture> picture; // set only on a U+FFFC character

    bool operator==(const TextAttributes &) const = default;
};

// UTF-16 text with attribute runs and picture attachments: the program's
// styled text. A value type with implicit sharing; two values are equal when
// their characters and the attributes of every character are equal.
class StyledText
{
public:
    static constexpr QChar AttachmentCharacter = QChar(0xFFFC);

    // A longest stretch of characters with identical attributes.
    struct Run
    {
        qsizetype start = 0;
        qsizetype length = 0;
        TextAttributes attributes;

        bool operator==(const Run &) const = default;
    };

    StyledText();
    explicit StyledText(const QString &text, const TextAttributes &attributes = {});
    // One attachment character holding the picture.
    static StyledText fromPicture(const StyledPicture &picture, const TextAttributes &attributes = {});

    StyledText(const StyledText &);
    StyledText &operator=(const StyledText &);
    ~StyledText();

    const QString &string() const;
    qsizetype length() const;
    bool isEmpty() const;

    // Runs in order, covering the whole text, adjacent runs never equal.
    QList<Run> runs() const;
    TextAttributes attributesAt(qsizetype index) const;
    void setAttributes(qsizetype start, qsizetype length, const TextAttributes &attributes);

    // Out-of-range parts of the range are cut off.
    StyledText substring(qsizetype start, qsizetype length) const;
    void append(const StyledText &other);
    // Appends characters that continue the style of the last character (no style at the start).
    void append(const QString &text);

    // The text with every NUL character dropped, attributes kept on the rest.
    // Text handed over from outside (a clipboard, a drop, a file) may hold
    // NULs, which no stored file can keep.
    StyledText withoutNul() const;
    static QString withoutNul(const QString &text);

    bool hasPictures() const;
    // One per attachment character that holds a picture, in text order.
    QList<StyledPicture> pictures() const;

    // The plain text: each picture's file name in parentheses before its attachment character
    // (nothing before a picture without a file name).
    QString convertToString() const;

    // Editors work on documents; the clipboard on HTML with embedded pictures.
    // A newline is a paragraph break; "\r\n", "\r" and U+2029 become one too.
    // fromHtml reads pictures only from data URLs and local files and drops
    // the ones it cannot read as images.
    static StyledText fromDocument(const QTextDocument &document);
    void toDocument(QTextDocument &document) const;
    QString toHtml() const;
    static StyledText fromHtml(const QString &html);

    bool operator==(const StyledText &other) const;
    bool operator!=(const StyledText &other) const { return !(*this == other); }

    // True when both values share one copy of their data: the identity that
    // keyed archives keep for an object reached twice.
    bool isSharedWith(const StyledText &other) const;
    const void *identity() const;

private:
    class Data;
    QSharedDataPointer<Data> d;
};

Q_DECLARE_METATYPE(StyledText)
