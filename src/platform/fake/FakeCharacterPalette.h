#pragma once

#include "platform/CharacterPalette.h"

// Counts the openings; a test may make them fail as on a desktop without a character map.
class FakeCharacterPalette : public CharacterPalette
{
public:
    // Installs a new fake in the platform registry and returns it.
    static FakeCharacterPalette *install();

    Result<void> open() override;

    int openings() const { return m_openings; }
    void setInstalled(bool installed) { m_installed = installed; }

private:
    int m_openings = 0;
    bool m_installed = true;
};
