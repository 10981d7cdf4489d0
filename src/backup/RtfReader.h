#pragma once

#include "foundation/Result.h"
#include "foundation/StyledText.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringDecoder>

// Reads the part of RTF that styled snippets of other programs use into
// styled text: groups, the font and colour tables with \f and \cf, \b \i \ul
// \ulnone \strike \fs, \par \line \tab, bytes \'hh in the document's code page
// (\ansicpg, Windows-1252 by default), \uN with \ucN, and pictures named by
// \NeXTGraphic. Other control words are passed over, and groups that hold no
// text for the reader ({\* ...}, the style sheet, document information,
// pictures of other kinds) are skipped whole.
//
// The input comes from files a user imports. Reading never recurses and never
// steps back, so any input ends in time: unbalanced braces end the text where
// they stop making sense, and groups nested deeper than MaximumDepth end it
// there, keeping what was read before.
class RtfReader
{
public:
    // Picture files by the name an attachment gives.
    using Pictures = QHash<QString, QByteArray>;

    static constexpr int MaximumDepth = 100;

    // The styled text, or why the data is no RTF at all.
    static Result<StyledText> read(const QByteArray &rtf, const Pictures &pictures = {});

private:
    // Where the text of a group goes.
    enum class Destination { Text, FontTable, ColorTable, Attachment, Skipped };

    struct Group
    {
        Destination destination = Destination::Text;
        TextAttributes attributes;
        // How many fallback characters follow each \uN.
        int unicodeFallback = 1;
    };

    RtfReader(const QByteArray &rtf, const Pictures &pictures);

    StyledText run();
    // Each step reads from m_position on and moves it past what it used; false ends the text.
    bool openGroup();
    bool closeGroup();
    void readControl();
    void controlWord(const QByteArray &word, std::optional<int> parameter);
    void controlSymbol(char symbol);
    void characterAttribute(const QByteArray &word, std::optional<int> parameter);
    void tableEntry(const QByteArray &word, std::optional<int> parameter);
    void setCodePage(int codePage);

    // Document bytes wait until something else comes, so that a character of several bytes is decoded whole.
    void addByte(char byte);
    void flushBytes();
    void addText(const QString &text);
    void endTableEntry();
    void endAttachment(const QString &name, const TextAttributes &attributes);

    Group &current() { return m_groups.last(); }

    const QByteArray &m_rtf;
    const Pictures &m_pictures;
    qsizetype m_position = 0;
    QList<Group> m_groups;
    StyledText m_text;

    QStringDecoder m_decoder;
    QByteArray m_bytes;
    // Fallback characters of the last \uN still to be passed over.
    int m_fallbackLeft = 0;
    // The character that stands for an attachment's picture in the text, just after its group.
    bool m_placeholderDue = false;

    QHash<int, QString> m_fonts;
    QList<QColor> m_colors;
    // The entry of a table being read: its font number and name, or its colour.
    int m_fontNumber = 0;
    QString m_entryText;
    QColor m_entryColor;
};
