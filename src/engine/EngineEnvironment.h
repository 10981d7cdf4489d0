#pragma once

// What the engine asks of the rest of the program while it runs. The
// application hands one to the engine when it makes it.
class EngineEnvironment
{
public:
    virtual ~EngineEnvironment() = default;

    // Whether typed abbreviations are expanded (the shortcuts switch).
    virtual bool shortcutsEnabled() const = 0;
    // Plays the expansion sound.
    virtual void playExpansionSound() = 0;
};
