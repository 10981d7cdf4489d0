#pragma once

#include "model/ModelHooks.h"

// Model hooks that a test sets and reads; installed while it lives.
class FakeModelHooks : public ModelHooks
{
public:
    FakeModelHooks()
        : m_previous(install(this))
    { }
    ~FakeModelHooks() override { install(m_previous); }
    FakeModelHooks(const FakeModelHooks &) = delete;
    FakeModelHooks &operator=(const FakeModelHooks &) = delete;

    bool isInsertSpace() const override { return insertSpace; }
    void darkModeChanged() override { ++darkModeChanges; }

    bool insertSpace = true;
    int darkModeChanges = 0;

private:
    ModelHooks *m_previous;
};
