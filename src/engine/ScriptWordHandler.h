#pragma once

#include "engine/WordHandler.h"

#include <memory>

class StoredItems;

// A script's name runs the script and pastes what it prints, while scripts are on.
class ScriptWordHandler : public WordHandler
{
public:
    explicit ScriptWordHandler(std::shared_ptr<StoredItems> items);

    bool handleWord(EngineContext &engine, const TypedWord &typed) override;

private:
    std::shared_ptr<StoredItems> m_items;
};
