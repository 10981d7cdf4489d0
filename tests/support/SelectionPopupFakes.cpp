/*
 * Sets up the fakes a selection popup test needs from the app's fields, turns the input monitor on
 * with a text cursor, and settles pending events on destruction.
 */
#include "SelectionPopupFakes.h"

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
    : store(app.store)
    , monitor(app.input)
    , workspace(app.workspace)
    , accessibility(app.accessibility)
    , pasteboard(app.pasteboard)
    , primary(app.selection)
{
    monitor->enable();
    workspace->setCursorName(QStringLiteral("text"));
    IOSMenuSettingsHolder::commonHolder().setIsMenuActive(false); // false: the popup is on
}

SelectionPopupFakes::~SelectionPopupFakes()
{
    // Settles before the fakes are torn down, so objects scheduled for deletion are deleted while
    // what they use still exists.
    settle();
}

void SelectionPopupFakes::settle()
{
    // A brief wait runs the pending events; deferred deletions are then sent explicitly, since a
    // plain wait can leave them pending.
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
