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
#include <QScreen>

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

// A suggestion written in the running program and handed to the user's mail program; the icons of the
// Shortcuts tab's rows as the X server shows them.
class SuggestionMailE2ETest : public QObject
{
    Q_OBJECT

    QString m_arguments;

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
        // The user's mail program, as xdg-email reaches it: a stand-in first on PATH that records the
        // arguments it is given, each ended by a NUL.
        const QString bin = QDir::home().filePath("mailbin");
        m_arguments = QDir::home().filePath("xdg-email-arguments");
        QVERIFY(QDir().mkpath(bin));
        QFile standIn(bin + "/xdg-email");
        QVERIFY(standIn.open(QIODevice::WriteOnly));
        standIn.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + m_arguments.toUtf8() + ".part'\nmv '"
            + m_arguments.toUtf8() + ".part' '" + m_arguments.toUtf8() + "'\n");
        standIn.close();
        QVERIFY(standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
    }

    void aSuggestionWithACrashReportReachesTheMailProgram()
    {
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

        QVERIFY2(
            DesktopTools::waitFor([&] { return QFile::exists(m_arguments); }), qPrintable(program.log()));
        QList<QByteArray> arguments = contents(m_arguments).split('\0');
        arguments.removeLast(); // after the last NUL
        QCOMPARE(arguments.size(), 8);
        QCOMPARE(arguments.mid(0, 4),
            QList<QByteArray>({ "--utf8", "--subject", "Bug Report/Suggestions", "--body" }));
        const QString body = QString::fromUtf8(arguments.at(4));
        QVERIFY2(body.contains("\nMessage by the User\n\n" + message + "\n\n"), qPrintable(body));
        QVERIFY2(body.contains("\nApplication and Machine Information\n\nOperating System Version: "),
            qPrintable(body));
        QVERIFY2(body.contains("\nProcess Name: tallowfen\n"), qPrintable(body));
        QCOMPARE(arguments.mid(5),
            QList<QByteArray>({ "--attach", crashReport.toUtf8(), "support@brindlecove.com" }));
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
