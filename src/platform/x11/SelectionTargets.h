#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Turns the targets that the owner of an X selection offers into the MIME
// types the rest of the program uses, and says which target to convert to
// get each type's data.
//
// MIME-named targets ("text/html", "image/png", ...) are taken as they are,
// and so is the password managers' hint that marks a copy secret.
// UTF8_STRING, which many X programs offer as their only text, stands for
// both plain-text types. Targets that describe the transfer itself (TARGETS,
// MULTIPLE, TIMESTAMP, ...) and older encodings (STRING, TEXT,
// COMPOUND_TEXT, PIXMAP) are left out.
class SelectionTargets
{
public:
    static inline const QString Utf8StringTarget = QStringLiteral("UTF8_STRING");

    struct Type
    {
        QString mimeType;
        QString target;

        bool operator==(const Type &) const = default;
    };

    // The offered MIME types in the owner's order, each once.
    static QList<Type> mimeTypes(const QStringList &targets);
};
