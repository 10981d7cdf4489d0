/*
 * Creates a fake player, hands ownership to the platform registry and returns a pointer that does
 * not own it, for the test to use.
 */
#include "FakeSoundPlayer.h"

FakeSoundPlayer *FakeSoundPlayer::install()
{
    auto player = std::make_unique<FakeSoundPlayer>();
    FakeSoundPlayer *raw = player.get();
    Platform::install<SoundPlayer>(std::move(player));
    return raw;
}
