/*
 * Sets the insert-space setting on freshly installed fake stores, and on destruction resets the
 * settings and then the platform.
 */
#include "InsertSpaceSetting.h"

#include "model/MSettings.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"

InsertSpaceSetting::InsertSpaceSetting(bool insertSpace)
{
    FakeKeyValueStore::install();
    FakeHotKeyCenter::install();
    MSettings::instance().setIsInsertSpace(insertSpace);
}

InsertSpaceSetting::~InsertSpaceSetting()
{
    // The settings are reset before the platform that holds their fake stores.
    MSettings::resetForTesting();
    Platform::resetForTesting();
}
