/*
 * Keeps the one installed source in a function-local static pointer. instance() falls back to a
 * static empty source while none is installed, and install swaps the pointer and returns the old
 * one so that a caller can restore it.
 */
#include "ShortcutSource.h"

#include <utility>

namespace {

class EmptySource : public ShortcutSource
{
public:
    const ShortcutNodeList &myShortcuts() const override { return m_roots; }

private:
    ShortcutNodeList m_roots;
};

const ShortcutSource *&installed()
{
    static const ShortcutSource *source = nullptr;
    return source;
}

} // namespace

const ShortcutSource &ShortcutSource::instance()
{
    static const EmptySource empty;
    return installed() ? *installed() : empty;
}

const ShortcutSource *ShortcutSource::install(const ShortcutSource *source)
{
    return std::exchange(installed(), source);
}
