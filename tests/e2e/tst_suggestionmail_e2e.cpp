#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TrayPanel.h"
#include "UserFiles.h"
#include "foundation/AppFolders.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/SuggestionMail.h"
#include "ui/widgets/ListCellGeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {

QString focusedWindowName()
{
    return QString::fromUtf8(DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed());
}

bool waitForFocus(const QString &windowName)
{
    return DesktopTools::waitFor([&] { return focusedWindowName() == windowName; });
}

int programWindowCount()
{
    return int(DesktopTools::xdotool({ "search", "--onlyvisible", "--class", "tallowfen" })
                   .output.trimmed()
                   .split('\n')
                   .size());
}

// Pops the status menu up from the tray and walks it from its last entry (Quit) upwards.
bool pickFromTheBottomOfTheStatusMenu(const TrayPanel &tray, int stepsUp)
{
    const int before = programWindowCount();
    if (!tray.clickTrayIcon() || !DesktopTools::waitFor([&] { return programWindowCount() > before; }))
        return false;
    return TrayPanel::keys(QStringList(stepsUp, "Up") << "Return");
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the picture is drawn somewhere in the image: every fully opaque pixel of it at one place.
bool shows(const QImage &image, const QImage &picture)
{
    const QImage screen = image.convertToFormat(QImage::Format_ARGB32);
    const QImage icon = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y + icon.height() <= screen.height(); ++y) {
        for (int x = 0; x + icon.width() <= screen.width(); ++x) {
            bool all = true;
            for (int iy = 0; all && iy < icon.height(); ++iy) {
                for (int ix = 0; all && ix < icon.width(); ++ix) {
                    const QRgb pixel = icon.pixel(ix, iy);
                    all = qAlpha(pixel) != 255 || screen.pixel(x + ix, y + iy) == pixel;
                }
            }
            if (all)
                return true;
        }
    }
    return false;
}

} // namespace

// What reached the mail program.
struct SentMail
{
    QString recipient;
    QString subject;
    QString body;
    QString attachment;
};

// A suggestion written in the running program and handed to the user's mail program; the icons of the
// Shortcuts tab's rows as the X server shows them.
class SuggestionMailE2ETest : public QObject
{
    Q_OBJECT

    QByteArray m_path;
    QString m_record;

    // Writes the script to the file of that name in the home folder, as an executable.
    static bool writeScript(const QString &name, const QByteArray &text)
    {
        const QString path = QDir::home().filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile script(path);
        return script.open(QIODevice::WriteOnly) && script.write(text) == text.size()
            && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A shell line that records what printf prints, in one go: written beside the record, then moved.
    QByteArray recordLine(const QByteArray &printfArguments) const
    {
        const QByteArray record = m_record.toUtf8();
        return "printf " + printfArguments + " > '" + record + ".part' && mv '" + record + ".part' '" + record
            + "'\n";
    }

    // A stand-in of xdg-email first on PATH that records the arguments it is given, each ended by a NUL.
    bool installRecordingXdgEmail()
    {
        qputenv("PATH", QDir::home().filePath("standin").toUtf8() + ':' + m_path);
        return writeScript("standin/xdg-email", "#!/bin/sh\n" + recordLine("'%s\\0' \"$@\""));
    }

    // The desktop's own xdg-email, on a desktop it knows nothing of, reaching a mail program that records
    // the mailto: address it is asked to open: the x-scheme-handler/mailto default of the test's XDG
    // folders.
    bool installRecordingMailProgram()
    {
        qputenv("PATH", m_path);
        for (const char *desktopHint :
            { "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP", "MAILER" })
            qunsetenv(desktopHint);
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        QDir().mkpath(applications);
        QFile entry(applications + "/record-mail.desktop");
        QFile defaults(qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list");
        return writeScript("mailprogram/record-mail", "#!/bin/sh\n" + recordLine("'%s' \"$1\""))
            && entry.open(QIODevice::WriteOnly)
            && entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec="
                   + QDir::home().filePath("mailprogram/record-mail").toUtf8()
                   + " %u\nMimeType=x-scheme-handler/mailto;\n")
            > 0
            && defaults.open(QIODevice::WriteOnly)
            && defaults.write("[Default Applications]\nx-scheme-handler/mailto=record-mail.desktop\n") > 0;
    }

    // The mail as the stand-in of xdg-email got it; empty when the arguments are not xdg-email's.
    SentMail mailFromArguments() const
    {
        QList<QByteArray> arguments = contents(m_record).split('\0');
        arguments.removeLast(); // after the last NUL
        if (arguments.size() != 8 || arguments.at(0) != "--utf8" || arguments.at(1) != "--subject"
            || arguments.at(3) != "--body" || arguments.at(5) != "--attach") {
            qWarning() << "Not the arguments of a mail with an attachment:" << arguments;
            return {};
        }
        const auto text = [&arguments](int index) { return QString::fromUtf8(arguments.at(index)); };
        return { text(7), text(2), text(4), text(6) };
    }

    // The mail as the mail program got it from xdg-email, which ends the body's lines with CR LF.
    SentMail mailFromMailtoUrl() const
    {
        const QUrl url(QString::fromUtf8(contents(m_record)), QUrl::StrictMode);
        if (url.scheme() != "mailto")
            qWarning() << "Not a mailto: address:" << url;
        const QUrlQuery query(url);
        const auto field = [&query](const char *key) {
            return query.queryItemValue(key, QUrl::FullyDecoded).replace("\r\n", "\n");
        };
        return { url.path(), field("subject"), field("body"), field("attach") };
    }

private slots:
    void initTestCase()
    {
        // A group with a plain and a styled shortcut, and a program past its first run: no window comes
        // up by itself.
        auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Letters", 0, {}));
        group->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";hi", QString("Hi"))));
        group->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";bold", StyledText("Bold"))));
        QVERIFY(UserFiles::writeShortcutFile(group));
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
        m_path = qgetenv("PATH");
        m_record = QDir::home().filePath("sent-mail");
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    void aSuggestionWithACrashReportReachesTheMailProgram_data()
    {
        QTest::addColumn<bool>("realXdgEmail");
        QTest::newRow("a recording xdg-email") << false;
        QTest::newRow("xdg-email and a recording mail program") << true;
    }

    void aSuggestionWithACrashReportReachesTheMailProgram()
    {
        QFETCH(bool, realXdgEmail);
        if (realXdgEmail) {
            QVERIFY2(!QStandardPaths::findExecutable("xdg-email").isEmpty(), "xdg-utils is not installed");
            QVERIFY(installRecordingMailProgram());
        } else {
            QVERIFY(installRecordingXdgEmail());
        }
        QFile::remove(m_record);
        // The message written in the row before is kept by the program; this row writes its own.
        QFile::remove(SuggestionMail::draftPath());
        const QString crashReport = AppFolders::applicationSupport() + "crash.log";
        QVERIFY(QDir().mkpath(AppFolders::applicationSupport()));
        QFile report(crashReport);
        QVERIFY(report.open(QIODevice::WriteOnly) && report.write("fatal: out of luck\n") > 0);
        report.close();
        TrayPanel tray;
        QVERIFY2(tray.start(), "trayer is not installed");
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));

        // Past Quit and About, to "Suggestions and Bug Reports...".
        QVERIFY(pickFromTheBottomOfTheStatusMenu(tray, 3));
        QVERIFY2(waitForFocus("Suggestions"), qPrintable(focusedWindowName() + '\n' + program.log()));
        const QString message = "The clips list & the menu freeze? Twice today.";
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", message }).ok());
        // The message is kept on disk as it is typed: all of it has arrived.
        QVERIFY2(
            DesktopTools::waitFor([&] { return contents(SuggestionMail::draftPath()) == message.toUtf8(); }),
            contents(SuggestionMail::draftPath()).constData());

        QVERIFY(TrayPanel::keys({ "alt+a" }));
        QVERIFY2(waitForFocus("Attach Crash Report"), qPrintable(focusedWindowName()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", crashReport }).ok());
        // The first Return may only close the list of completions of the name.
        for (int i = 0; i < 3 && focusedWindowName() == "Attach Crash Report"; ++i) {
            QVERIFY(TrayPanel::keys({ "Return" }));
            DesktopTools::waitFor([] { return focusedWindowName() != "Attach Crash Report"; }, 2000);
        }
        QVERIFY2(DesktopTools::waitFor([] { return focusedWindowName() != "Attach Crash Report"; }),
            qPrintable(focusedWindowName()));
        // Without a window manager the keyboard goes back to the window only when it is given it.
        QVERIFY(DesktopTools::xdotool(
            { "search", "--onlyvisible", "--name", "^Suggestions$", "windowfocus", "--sync" })
                    .ok());
        QVERIFY2(waitForFocus("Suggestions"), qPrintable(focusedWindowName()));
        QVERIFY(TrayPanel::keys({ "alt+s" }));

        QVERIFY2(DesktopTools::waitFor([&] { return QFile::exists(m_record); }), qPrintable(program.log()));
        const SentMail sent = realXdgEmail ? mailFromMailtoUrl() : mailFromArguments();
        QCOMPARE(sent.recipient, QString("support@brindlecove.com"));
        QCOMPARE(sent.subject, QString("Bug Report/Suggestions"));
        QVERIFY2(
            sent.body.startsWith("\n\n" + QString(54, '#') + "\nMessage by the User\n\n" + message + "\n\n"),
            qPrintable(sent.body));
        QVERIFY2(sent.body.contains("\nApplication and Machine Information\n\nOperating System Version: "),
            qPrintable(sent.body));
        QVERIFY2(sent.body.contains("\nProcess Name: tallowfen\n"), qPrintable(sent.body));
        QCOMPARE(sent.attachment, crashReport);
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    // The group after a folder, the plain shortcut after a grey dot and the styled one after a green dot,
    // in the window the X server shows.
    void theShortcutsTabShowsTheIconsOfItsRows()
    {
        TrayPanel tray;
        QVERIFY2(tray.start(), "trayer is not installed");
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        // Past Quit, About and Suggestions, to "Open Tallowfen".
        QVERIFY(pickFromTheBottomOfTheStatusMenu(tray, 4));
        QVERIFY2(waitForFocus("Tallowfen"), qPrintable(focusedWindowName() + '\n' + program.log()));
        const QString window
            = QString::fromLatin1(DesktopTools::xdotool({ "getwindowfocus" }).output.trimmed());
        QImage grabbed;
        const auto showsAllIcons = [&] {
            grabbed = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
            for (const char *picture :
                { ":/images/folder.png", ":/images/dot.png", ":/images/dot_green.png" }) {
                if (!shows(grabbed, QImage(picture)))
                    return false;
            }
            return true;
        };
        QVERIFY2(DesktopTools::waitFor(showsAllIcons), qPrintable(program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(SuggestionMailE2ETest)
#include "tst_suggestionmail_e2e.moc"
