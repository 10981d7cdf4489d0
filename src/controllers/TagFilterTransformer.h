#pragma once

#include <QString>
#include <QStringList>

// A list of names shown as one text, "a, b", and read back from it.
class TagFilterTransformer
{
public:
    static inline const QString Separator = QStringLiteral(", ");

    static QString transformedValue(const QStringList &names);
    // The empty text is the empty list.
    static QStringList reverseTransformedValue(const QString &text);
};
