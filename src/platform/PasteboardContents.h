#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// What the clipboard holds: data under MIME types, in the order the owner
// offers them. Used both for what we write and for a snapshot of another
// owner's contents that we may want to put back later.
class PasteboardContents
{
public:
    static inline const QString PlainTextUtf8Type = QStringLiteral("text/plain;charset=utf-8");
    static inline const QString PlainTextType = QStringLiteral("text/plain");
    static inline const QString HtmlType = QStringLiteral("text/html");
    static inline const QString PngType = QStringLiteral("image/png");
    // Offered by password managers; "secret" (or no value) marks a password.
    static inline const QString PasswordHintType = QStringLiteral("x-kde-passwordManagerHint");

    PasteboardContents() = default;

    // Plain text under both plain-text types, as UTF-8.
    static PasteboardContents plainText(const QString &text);
    // Styled text as HTML with its plain text. When the text is nothing but a
    // picture, pass the picture's bytes as well: it is then also offered as
    // image/png (converted when it is another image format), so programs that
    // take only pictures can paste it too.
    static PasteboardContents styledText(
        const QString &html, const QString &plainText, const QByteArray &onlyPicture = {});

    // Sets the data of a type; a new type goes last, a known one keeps its place.
    void insert(const QString &type, const QByteArray &data);

    QStringList types() const;
    bool contains(const QString &type) const;
    // The data of the type; empty when it is not offered.
    QByteArray data(const QString &type) const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    bool operator==(const PasteboardContents &) const = default;

private:
    QList<std::pair<QString, QByteArray>> m_entries;
};
