/*
 * A login-item fake whose switch a test can make fail.
 */
#include "FakeLoginItems.h"

FakeLoginItems *FakeLoginItems::install()
{
    auto items = std::make_unique<FakeLoginItems>();
    FakeLoginItems *raw = items.get();
    Platform::install<LoginItems>(std::move(items));
    return raw;
}

Result<void> FakeLoginItems::setLoginItem(bool start)
{
    // A set failure leaves the switch as it was.
    if (!m_failure.isEmpty())
        return Result<void>::failure(m_failure);
    m_loginItem = start;
    return {};
}
