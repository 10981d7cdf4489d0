#pragma once

#include "model/ModelHooks.h"

// Model hooks that a test sets and reads; installed while it lives.
class FakeModelHooks : public ModelHooks
{
public:
    FakeModelHooks() { install(this); }
    ~FakeModelHooks() override { install(nullptr); }

    bool isInsertSpace() const override { return insertSpace; }
    void darkModeChanged() override { ++darkModeChanges; }

    bool insertSpace = true;
    int darkModeChanges = 0;
};
