#pragma once

#include "foundation/StyledText.h"
#include "model/StringStorage.h"
#include "platform/PasteboardContents.h"

#include <optional>

// The clip history "History" and how a copied or dropped text becomes its
// newest clip.
namespace HistoryClips {

// The text a clip is made of, with the data type name that decides the clip's label.
struct ClipText
{
    StyledText text;
    QString dataType;
};

// The plain text types a clip is read from, the preferred first.
inline const QStringList TextTypes
    = { PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType };

// The clippings storage "History" that copies go into, made when missing.
StringStoragePtr historyStorage();
// The styled text (with the pictures it can read) of contents, else their plain text; nothing when
// neither has characters.
std::optional<ClipText> clipText(const PasteboardContents &contents);
// Puts the text at the top of the clip history, with the offered types as context, made in the
// application in front now or in the one given. False when no clip was added: clips are switched off.
bool addClip(const ClipText &clip, const QStringList &types);
bool addClip(const ClipText &clip, const QStringList &types, const QString &application);

} // namespace HistoryClips
