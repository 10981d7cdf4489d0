/*
 * Installs a counting palette fake. open fails with the install hint while the test marks no
 * character map installed, and only successful openings are counted.
 */
#include "FakeCharacterPalette.h"

FakeCharacterPalette *FakeCharacterPalette::install()
{
    auto palette = std::make_unique<FakeCharacterPalette>();
    FakeCharacterPalette *raw = palette.get();
    Platform::install<CharacterPalette>(std::move(palette));
    return raw;
}

Result<void> FakeCharacterPalette::open()
{
    if (!m_installed)
        return Result<void>::failure(InstallHint);
    ++m_openings;
    return {};
}
