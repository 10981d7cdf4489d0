#pragma once

#include <QString>

// Runs a stretch of a test as an ordinary user, so that permissions are
// enforced also when the tests run as root (as in a container). Under any
// other user it changes nothing. Folders the stretch works in must be open to
// every user; openToEveryone() makes them so.
class UnprivilegedScope
{
public:
    UnprivilegedScope();
    ~UnprivilegedScope();
    UnprivilegedScope(const UnprivilegedScope &) = delete;
    UnprivilegedScope &operator=(const UnprivilegedScope &) = delete;

    // Lets every user enter and write the folder.
    static void openToEveryone(const QString &folder);

private:
    bool m_switched = false;
};
