#include "TestMain.h"

#include <QDir>

TestEnvironment::TestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", m_dir.path().toUtf8());
    QDir(m_dir.path()).mkpath(QStringLiteral(".config"));
    QDir(m_dir.path()).mkpath(QStringLiteral(".local/share"));
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
}

QString TestEnvironment::configHome() const
{
    return m_dir.path() + QStringLiteral("/.config");
}

QString TestEnvironment::dataHome() const
{
    return m_dir.path() + QStringLiteral("/.local/share");
}
