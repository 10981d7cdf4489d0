/*
 * While the process runs as root, lowers the effective user id to an unprivileged one for the
 * scope's lifetime; on destruction it goes back to root only if that switch succeeded.
 */
#include "UnprivilegedScope.h"

#include <QFile>
#include <unistd.h>

namespace {
// The "nobody" user of Debian.
constexpr uid_t UnprivilegedUser = 65534;
} // namespace

UnprivilegedScope::UnprivilegedScope()
{
    if (geteuid() == 0)
        m_switched = seteuid(UnprivilegedUser) == 0;
}

UnprivilegedScope::~UnprivilegedScope()
{
    if (m_switched)
        (void)seteuid(0);
}

void UnprivilegedScope::openToEveryone(const QString &folder)
{
    QFile::setPermissions(folder,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}
