#pragma once

#include "engine/WordHandler.h"

#include <memory>

class StoredItems;

// A note's name pastes the note through the mark-up, while notes are on.
class NoteWordHandler : public WordHandler
{
public:
    explicit NoteWordHandler(std::shared_ptr<StoredItems> items);

    bool handleWord(EngineContext &engine, const TypedWord &typed) override;

private:
    std::shared_ptr<StoredItems> m_items;
};
