#pragma once

#include "platform/LoginItems.h"

#include <QString>

// A login-item switch in memory; a test may make changing it fail.
class FakeLoginItems : public LoginItems
{
public:
    // Installs a new fake, not a login item, in the platform registry and returns it.
    static FakeLoginItems *install();

    bool isLoginItem() const override { return m_loginItem; }
    Result<void> setLoginItem(bool start) override;

    // While not empty, changes fail with this error.
    void setFailure(const QString &error) { m_failure = error; }

private:
    bool m_loginItem = false;
    QString m_failure;
};
