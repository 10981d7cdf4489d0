#pragma once

#include <QString>

// What the user is typing in another application: the text before the caret
// (the word a delimiter closes) and the text known to stand after it.
// Edits never split a surrogate pair: the front application removes and
// steps over whole code points, so the buffer does the same.
class MKBuffer
{
public:
    const QString &prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }
    const QString &suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix) { m_suffix = suffix; }

    void deleteLastPrefixChar();
    void deleteFirstSuffixChar();
    // Moves the last code point of the prefix to the front of the suffix; with an empty prefix the whole
    // buffer is emptied, as the caret has left the text that was typed.
    void prefToSuf();
    // Moves the first code point of the suffix to the end of the prefix; empties the buffer when there is
    // none.
    void sufToPref();
    void cleanBuffer();

    // The form used in log lines.
    QString toString() const;

private:
    QString m_prefix;
    QString m_suffix;
};
