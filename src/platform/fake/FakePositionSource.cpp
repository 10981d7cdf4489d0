/*
 * Installs a stopped fake position source in the registry and hands it back.
 */
#include "FakePositionSource.h"

FakePositionSource *FakePositionSource::install()
{
    auto source = std::make_unique<FakePositionSource>();
    FakePositionSource *fake = source.get();
    Platform::install<PositionSource>(std::move(source));
    return fake;
}
