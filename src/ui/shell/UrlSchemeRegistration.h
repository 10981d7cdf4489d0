#pragma once

#include "platform/ProcessRunner.h"

#include <QObject>
#include <QStringList>
#include <functional>

// Keeps this program the handler of its URL schemes: a desktop entry in the
// user's applications folder names the schemes, and xdg-mime, where the
// desktop has it, makes the entry their default handler, through the
// platform's process runner. The entry shows in
// application menus with the program's icon, and offers the action "Add
// Selection to Shortcuts". Nothing here ever stops the program from starting.
class UrlSchemeRegistration : public QObject
{
    Q_OBJECT

public:
    static inline const QString OwnScheme = QStringLiteral("tallowfen");
    // The scheme the Dropbox sign-in comes back on: "db-" and the application key.
    static inline const QString DropboxScheme = QStringLiteral("db-q3fk8wzt1mr7xdp");
    static inline const QString DesktopEntryName = QStringLiteral("tallowfen-url-handler.desktop");
    static inline const QString SchemeMimePrefix = QStringLiteral("x-scheme-handler/");
    static inline const QString IconName = QStringLiteral("tallowfen");

    explicit UrlSchemeRegistration(QObject *parent = nullptr);

    static QStringList schemes() { return { OwnScheme, DropboxScheme }; }
    static QString desktopEntryPath();
    // The program's icon in the user's icon theme folder, where the entry's Icon finds it.
    static QString iconPath();
    static QString desktopEntryText(const QString &executable);
    // The scheme types the entry handles: each scheme in small letters and in capitals.
    static QStringList schemeMimeTypes();
    // The user's list of default applications, which xdg-mime writes.
    static QString mimeappsListPath();
    // Whether the [Default Applications] of a mimeapps.list text name the entry as the type's default.
    static bool namesDefault(const QString &mimeappsList, const QString &mimeType);
    // The program as the first word of an Exec line: quoted only where it must be, since the generic
    // xdg-open takes that word as it stands.
    static QString execArgument(const QString &program);

    // Writes the desktop entry when it is missing or differs, then asks
    // xdg-mime, without waiting for it, to make it the default of every
    // scheme type the user's mimeapps.list does not give it. False when the
    // entry cannot be written.
    bool checkEditorAssignments();

signals:
    // Every xdg-mime question and answer has ended.
    void finished();

private:
    // Writes the desktop entry and the icon where they are missing or differ.
    bool writeDesktopEntry();
    static bool writeWhenDiffers(const QString &path, const QByteArray &data);
    // The scheme types whose default in the user's mimeapps.list is not the entry.
    static QStringList typesToClaim();
    void makeDefault(const QStringList &types);
    void runXdgMime(const QStringList &arguments, std::function<void(const ProcessOutcome &outcome)> done);

    QString m_xdgMime;
    int m_running = 0;
};
