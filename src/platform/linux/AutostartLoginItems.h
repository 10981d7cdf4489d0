#pragma once

#include "platform/LoginItems.h"

#include <QString>

// The login item as an XDG autostart desktop entry: the file
// $XDG_CONFIG_HOME/autostart/tallowfen.desktop starts the running program's
// executable at login. A desktop that marks the entry Hidden has switched it
// off, so such an entry does not count.
class AutostartLoginItems : public LoginItems
{
public:
    static inline const QString FileName = QStringLiteral("tallowfen.desktop");

    // The entry of the desktop's autostart folder, starting this executable.
    AutostartLoginItems();
    // An entry at the path starting the executable (for tests).
    AutostartLoginItems(const QString &entryPath, const QString &executable);

    bool isLoginItem() const override;
    Result<void> setLoginItem(bool start) override;

    // The autostart folder of the user's desktop.
    static QString autostartFolder();
    // The entry's text for the executable.
    static QByteArray entryText(const QString &executable);

private:
    QString m_entryPath;
    QString m_executable;
};
