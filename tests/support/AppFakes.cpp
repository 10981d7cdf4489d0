/*
 * Builds the AppFakes fixture. It first empties the test data folders, then installs a fake for
 * each desktop service and keeps a pointer to each one. On destruction it resets the singletons
 * first and then the platform services.
 */
#include "AppFakes.h"

#include "foundation/Singletons.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeCharacterPalette.h"
#include "platform/fake/FakeDesktopNotifications.h"
#include "platform/fake/FakeFilePanels.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeMailComposer.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePositionSource.h"
#include "platform/fake/FakePrimarySelection.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/FakeReminderStore.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "platform/fake/FakeSpeaker.h"
#include "platform/fake/FakeSystemTray.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"

#include <QDir>

namespace {

// The files of an earlier test's program go, so a test starts on empty folders.
void emptyDataFolders()
{
    // Each XDG folder is checked and emptied on its own.
    for (const char *variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME" }) {
        const QString path = qEnvironmentVariable(variable);
        // Only the temporary folders that TestEnvironment made, never a real one.
        if (path.isEmpty() || !path.startsWith(QDir::tempPath() + QLatin1Char('/')))
            continue;
        QDir folder(path);
        // Removes the folder with everything in it, then makes it again, so code that writes there
        // still finds it.
        folder.removeRecursively();
        folder.mkpath(QStringLiteral("."));
    }
}

} // namespace

AppFakes::AppFakes()
{
    emptyDataFolders();
    // Trust is installed as granted.
    trust = FakeAccessibilityTrust::install(true);
    alerts = FakeAlerts::install();
    store = FakeKeyValueStore::install();
    defaults = FakeUserDefaults::install();
    pasteboard = FakePasteboard::install();
    workspace = FakeWorkspace::install();
    processes = FakeProcessRunner::install();
    accessibility = FakeAccessibility::install();
    selection = FakePrimarySelection::install();
    hotKeys = FakeHotKeyCenter::install();
    input = FakeInputMonitor::install();
    keys = FakeKeySender::install();
    loginItems = FakeLoginItems::install();
    sounds = FakeSoundPlayer::install();
    speaker = FakeSpeaker::install();
    panels = FakeFilePanels::install();
    mail = FakeMailComposer::install();
    palette = FakeCharacterPalette::install();
    reminders = FakeReminderStore::install();
    notifications = FakeDesktopNotifications::install();
    positions = FakePositionSource::install();
    secrets = FakeSecretStore::install();
    tray = FakeSystemTray::install();
}

AppFakes::~AppFakes()
{
    // The singletons are reset before the platform services.
    resetSingletons();
    Platform::resetForTesting();
}

void AppFakes::resetSingletons()
{
    // Only the singletons are reset; the installed fakes and what they stored remain.
    Singletons::resetForTesting();
}
