#include "SelectionPopupFakes.h"

#include "engine/GlobalTextSelectionObserver.h"
#include "engine/IOSTextMenuViewController.h"
#include "engine/MouseHoldRegistrator.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePrimarySelection.h"
#include "platform/fake/FakeWorkspace.h"

#include <QCoreApplication>
#include <QTest>

SelectionPopupFakes::SelectionPopupFakes()
    : store(FakeKeyValueStore::install())
    , monitor(FakeInputMonitor::install())
    , workspace(FakeWorkspace::install())
    , accessibility(FakeAccessibility::install())
    , pasteboard(FakePasteboard::install())
    , primary(FakePrimarySelection::install())
{
    monitor->enable();
    workspace->setCursorName(QStringLiteral("text"));
    IOSMenuSettingsHolder::commonHolder().setIsMenuActive(false); // false: the popup is on
}

SelectionPopupFakes::~SelectionPopupFakes()
{
    if (IOSTextMenuViewController *menu = IOSTextMenuViewController::shownMenu())
        menu->destroyMenu();
    settle();
    GlobalTextSelectionObserver::resetForTesting();
    MouseHoldRegistrator::resetForTesting();
    IOSMenuSettingsHolder::resetForTesting();
    Platform::resetForTesting();
}

void SelectionPopupFakes::settle()
{
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
