#pragma once

#include "platform/ProcessRunner.h"

#include <QObject>
#include <QStringList>
#include <functional>

// Keeps this program the handler of its URL schemes: a desktop entry in the
// user's applications folder names the schemes, and xdg-mime, where the
// desktop has it, makes the entry their default handler, through the
// platform's process runner. Nothing here ever
// stops the program from starting.
class UrlSchemeRegistration : public QObject
{
    Q_OBJECT

public:
    static inline const QString OwnScheme = QStringLiteral("tallowfen");
    // The scheme the Dropbox sign-in comes back on: "db-" and the application key.
    static inline const QString DropboxScheme = QStringLiteral("db-q3fk8wzt1mr7xdp");
    static inline const QString DesktopEntryName = QStringLiteral("tallowfen-url-handler.desktop");
    static inline const QString SchemeMimePrefix = QStringLiteral("x-scheme-handler/");

    explicit UrlSchemeRegistration(QObject *parent = nullptr);

    static QStringList schemes() { return { OwnScheme, DropboxScheme }; }
    static QString desktopEntryPath();
    static QString desktopEntryText(const QString &executable);

    // Writes the desktop entry when it is missing or differs, then asks
    // xdg-mime, without waiting for it, to make it each scheme's handler
    // where another program is. False when the entry cannot be written.
    bool checkEditorAssignments();

signals:
    // Every xdg-mime question and answer has ended.
    void finished();

private:
    bool writeDesktopEntry();
    void askHandler(const QString &scheme);
    void runXdgMime(const QStringList &arguments, std::function<void(const ProcessOutcome &outcome)> done);

    QString m_xdgMime;
    int m_running = 0;
};
