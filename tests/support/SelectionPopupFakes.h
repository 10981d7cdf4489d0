#pragma once

#include "AppFakes.h"

class FakeAccessibility;
class FakeInputMonitor;
class FakeKeyValueStore;
class FakePasteboard;
class FakePrimarySelection;
class FakeWorkspace;

// The desktop the selection popup sees, as fakes: an enabled input monitor, a
// workspace whose pointer shows the text cursor, an accessibility tree, a
// clipboard and PRIMARY selection, and the popup switched on; the other
// services are the fakes of AppFakes, and go as they go.
struct SelectionPopupFakes
{
    SelectionPopupFakes();
    ~SelectionPopupFakes();
    SelectionPopupFakes(const SelectionPopupFakes &) = delete;
    SelectionPopupFakes &operator=(const SelectionPopupFakes &) = delete;

    // Lets the event loop deliver what the popup waits for (the clipboard's answer, deletions).
    static void settle();

    AppFakes app;
    FakeKeyValueStore *store;
    FakeInputMonitor *monitor;
    FakeWorkspace *workspace;
    FakeAccessibility *accessibility;
    FakePasteboard *pasteboard;
    FakePrimarySelection *primary;
};
