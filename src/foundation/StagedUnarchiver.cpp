/*
 * Wraps a KeyedUnarchiver that open() prepares and uses to decode the root. The wrapper then keeps
 * it alive, so next() continues the cut lists with the same unarchiver state.
 */
#include "StagedUnarchiver.h"

#include "foundation/KeyedUnarchiver.h"

StagedUnarchiver::StagedUnarchiver(std::unique_ptr<KeyedUnarchiver> unarchiver, QVariant root)
    : m_unarchiver(std::move(unarchiver))
    , m_root(std::move(root))
{ }

StagedUnarchiver::StagedUnarchiver(StagedUnarchiver &&) noexcept = default;
StagedUnarchiver &StagedUnarchiver::operator=(StagedUnarchiver &&) noexcept = default;
StagedUnarchiver::~StagedUnarchiver() = default;

Result<StagedUnarchiver> StagedUnarchiver::open(const QByteArray &data, qsizetype headLength)
{
    Result<std::unique_ptr<KeyedUnarchiver>> unarchiver = KeyedUnarchiver::prepare(data);
    if (!unarchiver)
        return Result<StagedUnarchiver>::failure(unarchiver);
    // Must be set before decodeRoot runs; a negative length counts as 0.
    unarchiver.value()->m_headLength = std::max<qsizetype>(headLength, 0);
    Result<QVariant> root = unarchiver.value()->decodeRoot();
    if (!root)
        return Result<StagedUnarchiver>::failure(root);
    return StagedUnarchiver(std::move(unarchiver).value(), std::move(root).value());
}

Result<StagedUnarchiver::Batch> StagedUnarchiver::next(qsizetype count)
{
    // A count below 1 still asks for one value. A fault is read from the unarchiver after the
    // decode, not from the values it returns.
    KeyedUnarchiver::CutValues cut = m_unarchiver->decodeCutValues(std::max<qsizetype>(count, 1));
    if (m_unarchiver->failed())
        return Result<Batch>::failure(m_unarchiver->m_error);
    return Batch { std::move(cut.holder), std::move(cut.values) };
}
