/*
 * Installs the fake workspace; openUrl() records every URL it gets and reports the outcome the
 * test set.
 */
#include "FakeWorkspace.h"

FakeWorkspace *FakeWorkspace::install()
{
    auto workspace = std::make_unique<FakeWorkspace>();
    FakeWorkspace *raw = workspace.get();
    Platform::install<Workspace>(std::move(workspace));
    return raw;
}

bool FakeWorkspace::openUrl(const QUrl &url)
{
    // Recorded before the result is returned, so refused links also show up in openedUrls().
    m_openedUrls << url;
    return m_opensUrls;
}
