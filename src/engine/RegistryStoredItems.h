#pragma once

#include "engine/StoredItems.h"

// The clips, notes and scripts of the program's storages: the clip history is
// the first clippings storage, notes and scripts are searched over their
// storages in registry order and each storage in its order.
class RegistryStoredItems : public StoredItems
{
public:
    std::optional<qsizetype> clipCount() override;
    std::optional<PlainOrStyledText> clipText(qsizetype index) override;
    void removePastedClip(qsizetype index) override;
    std::optional<PlainOrStyledText> noteNamed(const QString &name) override;
    std::optional<Script> scriptNamed(const QString &name) override;
};
