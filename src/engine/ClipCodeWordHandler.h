#pragma once

#include "engine/WordHandler.h"

#include <memory>

class StoredItems;

// A clip code (";1", ";1-3", ...) pastes clips of the clip history as they are stored, without the mark-up,
// while clips are on.
class ClipCodeWordHandler : public WordHandler
{
public:
    explicit ClipCodeWordHandler(std::shared_ptr<StoredItems> items);

    bool handleWord(EngineContext &engine, const TypedWord &typed) override;

private:
    std::shared_ptr<StoredItems> m_items;
};
