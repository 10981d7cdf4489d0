#pragma once

class FakeAccessibilityTrust;
class FakeAlerts;
class FakeKeyValueStore;
class FakePasteboard;
class FakeReminderStore;
class FakeUserDefaults;
class FakeWorkspace;

// Every desktop service the application shell reaches, as fakes, empty data
// folders and a reset of every singleton it fills, so each test starts like a
// first start of the program on a desktop that trusts it.
struct AppFakes
{
    AppFakes();
    ~AppFakes();
    AppFakes(const AppFakes &) = delete;
    AppFakes &operator=(const AppFakes &) = delete;

    // A new program start on the same stores: the singletons are made again
    // from what the previous one saved.
    static void resetSingletons();

    FakeAccessibilityTrust *trust;
    FakeAlerts *alerts;
    FakeKeyValueStore *store;
    FakeUserDefaults *defaults;
    FakePasteboard *pasteboard;
    FakeWorkspace *workspace;
    FakeReminderStore *reminders;
};
