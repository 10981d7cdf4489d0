#pragma once

class FakeAccessibility;
class FakeAccessibilityTrust;
class FakeAlerts;
class FakeCharacterPalette;
class FakeDesktopNotifications;
class FakeFilePanels;
class FakeHotKeyCenter;
class FakeInputMonitor;
class FakeKeySender;
class FakeKeyValueStore;
class FakeLoginItems;
class FakeMailComposer;
class FakePasteboard;
class FakePositionSource;
class FakePrimarySelection;
class FakeProcessRunner;
class FakeReminderStore;
class FakeSecretStore;
class FakeSoundPlayer;
class FakeSpeaker;
class FakeSystemTray;
class FakeUserDefaults;
class FakeWorkspace;

// The one fixture of the unit and widget tests: every desktop service as a
// fake, empty data folders, and at the end one reset of every singleton and
// service, so each test starts like a first start of the program on a desktop
// that trusts it and runs no tool of the real desktop. Time stays the real
// one; a test that needs another installs a FakeClock.
struct AppFakes
{
    AppFakes();
    ~AppFakes();
    AppFakes(const AppFakes &) = delete;
    AppFakes &operator=(const AppFakes &) = delete;

    // A new program start on the same stores and fakes: the singletons are
    // made again from what the previous one saved.
    static void resetSingletons();

    FakeAccessibilityTrust *trust = nullptr;
    FakeAlerts *alerts = nullptr;
    FakeKeyValueStore *store = nullptr;
    FakeUserDefaults *defaults = nullptr;
    FakePasteboard *pasteboard = nullptr;
    FakeWorkspace *workspace = nullptr;
    FakeProcessRunner *processes = nullptr;
    FakeAccessibility *accessibility = nullptr;
    FakePrimarySelection *selection = nullptr;
    FakeHotKeyCenter *hotKeys = nullptr;
    FakeInputMonitor *input = nullptr;
    FakeKeySender *keys = nullptr;
    FakeLoginItems *loginItems = nullptr;
    FakeSoundPlayer *sounds = nullptr;
    FakeSpeaker *speaker = nullptr;
    FakeFilePanels *panels = nullptr;
    FakeMailComposer *mail = nullptr;
    FakeCharacterPalette *palette = nullptr;
    FakeReminderStore *reminders = nullptr;
    FakeDesktopNotifications *notifications = nullptr;
    FakePositionSource *positions = nullptr;
    FakeSecretStore *secrets = nullptr;
    FakeSystemTray *tray = nullptr;
};
