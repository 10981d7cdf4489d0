/*
 * Creates a fake speaker, hands ownership to the platform registry and returns a pointer that does
 * not own it.
 */
#include "FakeSpeaker.h"

FakeSpeaker *FakeSpeaker::install()
{
    auto speaker = std::make_unique<FakeSpeaker>();
    FakeSpeaker *raw = speaker.get();
    Platform::install<Speaker>(std::move(speaker));
    return raw;
}
