/*
 * Installs a shell script in ~/bin that appends each argument it is given as a line of
 * ~/opened.txt. It registers the script through a desktop entry and mimeapps.list as the http and
 * https handler under XDG_DATA_HOME and XDG_CONFIG_HOME, and sets BROWSER for programs started
 * afterwards. opened() reads the lines back, and forget() deletes the file.
 */
#include "RecordingBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString recordPath()
{
    return QDir::home().filePath("opened.txt");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // True only when every byte was written; the parent folder is made first so a fresh HOME
    // works.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool RecordingBrowser::install()
{
    const QString browser = QDir::home().filePath("bin/record-browser");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The chain stops at the first failing step, leaving later files unwritten, while BROWSER
    // below is set either way.
    const bool written
        = writeFile(browser, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + recordPath().toUtf8() + "'\n")
        && QFile(browser).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && writeFile(data + "/applications/record-browser.desktop",
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + browser.toUtf8()
                + " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
        && writeFile(config + "/mimeapps.list",
            "[Default Applications]\nx-scheme-handler/https=record-browser.desktop\n"
            "x-scheme-handler/http=record-browser.desktop\n");
    qputenv("BROWSER", browser.toUtf8());
    return written;
}

QStringList RecordingBrowser::opened()
{
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped; a missing file, as right after forget(), gives an empty list.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void RecordingBrowser::forget()
{
    QFile::remove(recordPath());
}
