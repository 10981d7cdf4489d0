#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "ui/shell/UrlSchemeRegistration.h"

#include <QDir>
#include <QProcess>

using Toolkit = TargetWindow::Toolkit;

// Links of the program's schemes and the desktop's "Add Selection to Shortcuts", with the real program
// as the desktop and a user reach it: through what it registered itself, and through later starts.
class UrlCallbacksE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;

    static bool mainWindowShown()
    {
        return DesktopTools::xdotool({ "search", "--onlyvisible", "--name", "^Tallowfen$" }).ok();
    }

    static QString focusedWindowName()
    {
        return QString::fromUtf8(DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output)
            .trimmed();
    }

    // The window of a first start is up; Ctrl+W in it hides it again. A later start keeps it hidden.
    static bool hideMainWindow()
    {
        if (!mainWindowShown())
            return true;
        return DesktopTools::xdotool(
                   { "search", "--sync", "--onlyvisible", "--name", "^Tallowfen$", "windowfocus", "--sync" })
                   .ok()
            && DesktopTools::xdotool({ "key", "ctrl+w" }).ok()
            && DesktopTools::waitFor([] { return !mainWindowShown(); });
    }

    // A later start of the program with the arguments; it hands them over and ends.
    static bool startAgain(const QStringList &arguments)
    {
        return DesktopTools::run(QStringLiteral(TALLOWFEN_EXECUTABLE), arguments).ok();
    }

    // The scheme defaults that xdg-mime wrote for the program's entry.
    static bool registered()
    {
        QFile list(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("mimeapps.list"));
        if (!list.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = list.readAll();
        return text.contains("x-scheme-handler/tallowfen=" + UrlSchemeRegistration::DesktopEntryName.toUtf8())
            && text.contains(
                "x-scheme-handler/TALLOWFEN=" + UrlSchemeRegistration::DesktopEntryName.toUtf8());
    }

private slots:
    void init() { QVERIFY2(m_tallowfen.start("tallowfen.ui.info=true"), qPrintable(m_tallowfen.error())); }

    void cleanup() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log())); }

    void aSuccessLinkBringsTheHiddenWindowUp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // xdg-open finds the program by its entry and the defaults it wrote; no browser is ever tried.
        QTest::newRow("xdg-open") << "xdg-open" << QStringList { "TALLOWFEN://success" };
        QTest::newRow("--open-url") << TALLOWFEN_EXECUTABLE
                                    << QStringList { "--open-url", "tallowfen://success" };
    }
    void aSuccessLinkBringsTheHiddenWindowUp()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QVERIFY2(DesktopTools::waitFor(registered), qPrintable(m_tallowfen.log()));
        QVERIFY(hideMainWindow());
        qputenv("BROWSER", "false");
        const DesktopTools::Result opened = DesktopTools::run(program, arguments);
        qunsetenv("BROWSER");
        QVERIFY2(opened.ok(), opened.errors.constData());
        QVERIFY2(DesktopTools::waitFor(mainWindowShown), qPrintable(m_tallowfen.log()));
    }

    void aTokenNeverReachesTheLog()
    {
        const QString url = "tallowfen://?oauth_token=S3CRET&uid=7";
        QVERIFY(startAgain({ url }));
        QVERIFY(startAgain({ "--open-url", url }));
        QVERIFY2(
            DesktopTools::waitFor([this] { return m_tallowfen.log().count("CALLBACK oauthUID: 7") == 2; }),
            qPrintable(m_tallowfen.log()));
        QVERIFY2(!m_tallowfen.log().contains("S3CRET"), qPrintable(m_tallowfen.log()));
    }

    void selectedTextBecomesAShortcutThatExpands_data()
    {
        QTest::addColumn<Toolkit>("toolkit");
        QTest::newRow("GTK") << Toolkit::Gtk;
        QTest::newRow("Tk") << Toolkit::Tk;
    }
    void selectedTextBecomesAShortcutThatExpands()
    {
        QFETCH(Toolkit, toolkit);
        const QString text = "Words selected in another program";
        QVERIFY(hideMainWindow());
        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", text }).ok());
        QVERIFY(target.waitForLineText(text));
        QVERIFY(target.selectAll());

        QVERIFY(startAgain({ "--add-selection" }));
        // The window comes up on the new shortcut, its abbreviation field taking the keys.
        QVERIFY2(DesktopTools::waitFor([] { return focusedWindowName() == "Tallowfen"; }),
            qPrintable(m_tallowfen.log()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", "zqs" }).ok());
        QVERIFY(DesktopTools::xdotool({ "key", "Tab" }).ok());
        // A busy program may take the keys a while after they were typed; the abbreviation is in use once
        // it is on disk.
        QVERIFY2(DesktopTools::waitFor([&] { return UserFiles::expansionOnDisk("zqs") == text; }),
            qPrintable(UserFiles::expansionOnDisk("zqs").value_or("<none>") + "\n" + m_tallowfen.log()));

        QVERIFY(target.focus());
        QVERIFY(target.clear(TargetWindow::Field::LineEdit));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", "zqs " }).ok());
        QVERIFY2(DesktopTools::waitFor([&] { return target.lineText().startsWith(text); }),
            qPrintable(target.lineText() + "\n" + m_tallowfen.log()));
        QVERIFY(!target.lineText().contains("zqs"));
    }
};

TALLOWFEN_E2E_MAIN(UrlCallbacksE2ETest)
#include "tst_urlcallbacks_e2e.moc"
