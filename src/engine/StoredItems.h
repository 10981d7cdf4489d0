#pragma once

#include "model/PlainOrStyledText.h"

#include <QString>
#include <optional>

// What typed words reach in the clips, notes and scripts storages: the clip
// history by position, notes and scripts by name.
class StoredItems
{
public:
    struct Script
    {
        QString name;
        QString languageType;
        QString script;
    };

    virtual ~StoredItems() = default;

    // The number of clips in the clip history; absent while there is no clip history.
    virtual std::optional<qsizetype> clipCount() = 0;
    // The text of a clip, 0 the newest; absent when it cannot be read.
    virtual std::optional<PlainOrStyledText> clipText(qsizetype index) = 0;
    // Removes a clip that has been pasted from the history.
    virtual void removePastedClip(qsizetype index) = 0;
    // The text of the first note of that name, over the notes storages in order.
    virtual std::optional<PlainOrStyledText> noteNamed(const QString &name) = 0;
    // The first script of that name, over the scripts storages in order.
    virtual std::optional<Script> scriptNamed(const QString &name) = 0;
};
