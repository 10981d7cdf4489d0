#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QVariant>
#include <memory>

class KeyedUnarchiver;

// Reads a large keyed archive in steps, so that its first values can be used long before the rest has
// been read. open() decodes the root with every list that a decode function reads through
// KeyedUnarchiver::decodeLongList cut after its first values; next() then decodes the rest of those lists,
// a batch at a time, in the order they were cut. An object that both steps reach is decoded once and
// shared, and every check of KeyedUnarchiver holds for each step: a fault met in a later step is a fault
// of the archive.
class StagedUnarchiver
{
public:
    // Values of a cut list that follow those handed out before, with the object whose decode function
    // read the list.
    struct Batch
    {
        QVariant holder;
        QVariantList values;
    };

    static Result<StagedUnarchiver> open(const QByteArray &data, qsizetype headLength);
    StagedUnarchiver(StagedUnarchiver &&) noexcept;
    StagedUnarchiver &operator=(StagedUnarchiver &&) noexcept;
    ~StagedUnarchiver();

    // The root, its long lists cut short.
    const QVariant &root() const { return m_root; }
    // Up to `count` further values of the first cut list not yet read whole; a batch without values
    // once every list is whole.
    Result<Batch> next(qsizetype count);

private:
    StagedUnarchiver(std::unique_ptr<KeyedUnarchiver> unarchiver, QVariant root);

    std::unique_ptr<KeyedUnarchiver> m_unarchiver;
    QVariant m_root;
};
