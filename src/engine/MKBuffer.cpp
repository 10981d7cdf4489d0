#include "MKBuffer.h"

namespace {

// UTF-16 units of the last code point of the text (0 for an empty text).
qsizetype lastCodePointLength(const QString &text)
{
    const qsizetype size = text.size();
    if (size >= 2 && text.at(size - 1).isLowSurrogate() && text.at(size - 2).isHighSurrogate())
        return 2;
    return size > 0 ? 1 : 0;
}

// UTF-16 units of the first code point of the text (0 for an empty text).
qsizetype firstCodePointLength(const QString &text)
{
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return 2;
    return text.isEmpty() ? 0 : 1;
}

} // namespace

void MKBuffer::deleteLastPrefixChar()
{
    m_prefix.chop(lastCodePointLength(m_prefix));
}

void MKBuffer::deleteFirstSuffixChar()
{
    m_suffix.remove(0, firstCodePointLength(m_suffix));
}

void MKBuffer::prefToSuf()
{
    if (m_prefix.isEmpty()) {
        cleanBuffer();
        return;
    }
    const qsizetype length = lastCodePointLength(m_prefix);
    m_suffix.prepend(m_prefix.right(length));
    m_prefix.chop(length);
}

void MKBuffer::sufToPref()
{
    if (m_suffix.isEmpty()) {
        cleanBuffer();
        return;
    }
    const qsizetype length = firstCodePointLength(m_suffix);
    m_prefix.append(m_suffix.left(length));
    m_suffix.remove(0, length);
}

void MKBuffer::cleanBuffer()
{
    m_prefix.clear();
    m_suffix.clear();
}

QString MKBuffer::toString() const
{
    return QStringLiteral("'%1' - '%2'").arg(m_prefix, m_suffix);
}
