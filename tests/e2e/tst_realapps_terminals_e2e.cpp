#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "RealApplication.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "UserFiles.h"
#include "WindowManager.h"
#include "model/StorageRegistry.h"
#include "ui/shell/ZimroAppDelegate.h"

#include <QDate>
#include <QTemporaryDir>

#include <memory>

namespace {

namespace S = ShortcutSamples;

// Copied by the user in this order: the newest is on the clipboard, and is clip 0.
const QByteArray SecondClip = "BBB-second";
const QByteArray UserClipboard = "AAA-newest";

const QString Sentence = QStringLiteral("see ;sig and ;addr then ;d done");
constexpr int RunsPerSpeed = 3;

// Emacs with no init file, in a buffer of its own that writes itself to the contents file on every
// change, with F12 to empty it.
QString emacsSetup(const QString &contentsPath)
{
    const QString temporary = contentsPath + QStringLiteral(".tmp");
    return QStringLiteral(R"((progn
  (require 'json)
  (switch-to-buffer (get-buffer-create "typed"))
  (defun tallowfen-e2e-record (&rest _)
    (let ((coding-system-for-write 'utf-8))
      (write-region (json-encode (list (cons "edit" (buffer-string)))) nil "%1" nil 'silent)
      (rename-file "%1" "%2" t)))
  (add-hook 'after-change-functions #'tallowfen-e2e-record nil t)
  (local-set-key (kbd "<f12>") (lambda () (interactive) (erase-buffer)))
  (tallowfen-e2e-record)))")
        .arg(temporary, contentsPath);
}

enum class Application { Xfce4Terminal, Xterm, Emacs };

QString nameOf(Application application)
{
    switch (application) {
    case Application::Xfce4Terminal:
        return QStringLiteral("xfce4-terminal");
    case Application::Xterm:
        return QStringLiteral("xterm");
    case Application::Emacs:
        return QStringLiteral("Emacs");
    }
    return {};
}

// Stock settings: xterm without added key bindings, Emacs without an init file.
std::unique_ptr<RealApplication> make(Application application, const QString &contentsPath)
{
    switch (application) {
    case Application::Xfce4Terminal:
        return std::make_unique<RealApplication>(QStringLiteral("xfce4-terminal"),
            QStringList { "--disable-server", "--hide-menubar", "--hide-toolbar", "-x" }
                + RealApplication::terminalReader(contentsPath),
            QStringLiteral("Xfce4-terminal"), contentsPath);
    case Application::Xterm:
        return std::make_unique<RealApplication>(QStringLiteral("xterm"),
            QStringList { "-e" } + RealApplication::terminalReader(contentsPath), QStringLiteral("XTerm"),
            contentsPath);
    case Application::Emacs:
        return std::make_unique<RealApplication>(QStringLiteral("emacs"),
            QStringList { "-Q", "--eval", emacsSetup(contentsPath) }, QStringLiteral("Emacs"), contentsPath);
    }
    return {};
}

void writeUserFiles()
{
    QVERIFY(UserFiles::writeShortcutFile(S::group(0, {},
        { S::shortcut(";sig", QString("Best regards,\nAnna"), true),
            S::shortcut(";addr", QString("12 Mill Lane"), true),
            S::shortcut(";d", QString("%Y-%m-%d"), true) })));
    UserFiles::writeNotes("Notes", { { "nnote", "Note line one\nline two" } });
    UserFiles::writeShellScripts({ { "sx", "printf 'hello '" } });
    QVERIFY(UserFiles::switchOnNotesAndScripts());
}

QString sentenceExpected()
{
    return QStringLiteral("see Best regards,\nAnna and 12 Mill Lane then %1 done")
        .arg(QDate::currentDate().toString(Qt::ISODate));
}

} // namespace

Q_DECLARE_METATYPE(Application)

namespace {
// Where each road is taken: Ctrl+Shift+V pastes in xfce4-terminal, keys type in stock xterm, Ctrl+Y yanks
// in Emacs.
const QList<Application> PasteRoads { Application::Xfce4Terminal, Application::Xterm, Application::Emacs };
// Texts of several lines, typed in xfce4-terminal too.
const QList<Application> TypedLines { Application::Xfce4Terminal, Application::Xterm, Application::Emacs };
} // namespace

// Expansions, clip codes, notes and scripts typed with xdotool into applications people type into most,
// started as they come with Debian under a window manager: a VTE terminal, stock xterm and GTK Emacs.
// What the application shows is read back through it (a line-editing program in the terminals, the
// buffer saved by Emacs) and must be exactly what the user meant, and the user's clipboard must be
// the same afterwards.
class RealAppsTerminalsE2ETest : public QObject
{
    Q_OBJECT

    WindowManager m_windowManager;
    TallowfenProcess m_tallowfen;
    QTemporaryDir m_dir;
    std::unique_ptr<RealApplication> m_application;
    std::optional<Application> m_running;

    // The application of the row, started once for its rows, focused and empty.
    void prepare(Application application)
    {
        if (m_running != application || !m_application->isRunning()) {
            m_running.reset();
            m_application = make(application, m_dir.filePath(nameOf(application) + ".json"));
            if (!m_application->isInstalled())
                QSKIP(qPrintable(m_application->program() + " is not installed (scripts/setup installs it)"));
            QVERIFY2(m_application->start(), qPrintable(m_application->error()));
            m_running = application;
        }
        QVERIFY2(m_application->focus(), qPrintable(m_application->error()));
        clear(application);
    }

    // The terminals' reader empties its text on Ctrl+U; the Emacs buffer empties on F12.
    void clear(Application application)
    {
        const char *key = application == Application::Emacs ? "F12" : "ctrl+u";
        QVERIFY(DesktopTools::xdotool({ "key", key }).ok());
        QVERIFY2(m_application->waitForText(QString()), qPrintable(m_application->text()));
    }

    void typeAndCompare(const QString &typed, const QString &expected, int delayMs)
    {
        const qsizetype typingStart = m_tallowfen.log().size();
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", QString::number(delayMs), typed }).ok());
        const bool right = m_application->waitForText(expected);
        // The program's trace tells which stage went wrong; QtTest would cut it short in the failure's
        // message.
        if (!right)
            qInfo().noquote() << "The program's trace since the typing began:\n"
                              << m_tallowfen.log().mid(typingStart);
        QVERIFY2(right, qPrintable(m_application->text()));
        // The user's clipboard is back once the last paste is done, and nothing else took it.
        QVERIFY2(DesktopTools::waitFor([] { return DesktopTools::readClipboard().output == UserClipboard; }),
            DesktopTools::readClipboard().output.constData());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_windowManager.start(), qPrintable(m_windowManager.error()));
        // As on a desktop: VTE answers the delimiter check about its screen over AT-SPI.
        E2ESession::exportAccessibility();
        QVERIFY(E2ESession::enableAccessibilityBus());
        writeUserFiles();
        // The trace of each expansion's stages (see ExpansionTrace) is shown for a row that fails.
        QVERIFY2(m_tallowfen.start(QStringLiteral("tallowfen.trace.debug=true\n")),
            qPrintable(m_tallowfen.error()));
        QVERIFY2(DesktopTools::waitFor(
                     [&] { return m_tallowfen.log().contains(ZimroAppDelegate::EngineRunningLog); }),
            qPrintable(m_tallowfen.log()));
        for (const QByteArray &copy : { SecondClip, UserClipboard }) {
            QVERIFY(DesktopTools::writeClipboard(copy).ok());
            QVERIFY2(DesktopTools::waitFor([&] { return ClipHistory::textsOnDisk().value(0) == copy; }),
                qPrintable(ClipHistory::textsOnDisk().value(0)));
        }
    }

    void cleanupTestCase()
    {
        m_application.reset();
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error() + m_tallowfen.log()));
        StorageRegistry::resetForTesting();
    }

    // Three abbreviations, one with a line break, typed as a person would at 100, 12 and 2 ms a key.
    void sentence_data()
    {
        QTest::addColumn<Application>("application");
        QTest::addColumn<int>("delayMs");
        for (const Application application :
            { Application::Xfce4Terminal, Application::Emacs, Application::Xterm }) {
            for (int delayMs : { 100, 12, 2 })
                QTest::addRow("%s %d ms", qPrintable(nameOf(application)), delayMs) << application << delayMs;
        }
    }

    void sentence()
    {
        QFETCH(Application, application);
        QFETCH(int, delayMs);
        prepare(application);
        for (int run = 1; run <= RunsPerSpeed; ++run) {
            typeAndCompare(Sentence, sentenceExpected(), delayMs);
            clear(application);
        }
    }

    // Clip codes, a note, a script and a word ended by Return or Tab, typed at 12 ms a key:
    // - the newest clip, the one before, and both, each followed by a line break; a clip takes the place of
    //   its code and the space that ended it, as a note does;
    // - a note of two lines, which xfce4-terminal would ask about before pasting;
    // - the script's output goes where its name was, the words typed meanwhile behind it;
    // - the program in a terminal takes the Return or Tab that ends the word as it takes every key, though
    //   a VTE terminal's screen reads as no multi-line text over AT-SPI; Emacs indents on Tab instead.
    void wordsComeOutRight_data()
    {
        QTest::addColumn<Application>("application");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const struct
        {
            const char *name;
            QList<Application> applications;
            QString typed;
            QString expected;
        } cases[] = {
            { "clip codes", PasteRoads, "x ;0 y ;1 z ;0-1 w",
                "x AAA-newesty BBB-secondz AAA-newest\nBBB-second\nw" },
            { "note", TypedLines, "read nnote now", "read Note line one\nline twonow" },
            { "script", PasteRoads, "run sx ok", "run hello ok" },
            { "Return", TypedLines, "at ;sig\nok", "at Best regards,\nAnna\nok" },
            { "Tab", { Application::Xfce4Terminal, Application::Xterm }, "at ;sig\tok",
                "at Best regards,\nAnna\tok" },
        };
        for (const auto &each : cases) {
            for (const Application application : each.applications)
                QTest::addRow("%s %s", qPrintable(nameOf(application)), each.name)
                    << application << each.typed << each.expected;
        }
    }

    void wordsComeOutRight()
    {
        QFETCH(Application, application);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        prepare(application);
        typeAndCompare(typed, expected, 12);
    }
};

TALLOWFEN_E2E_MAIN(RealAppsTerminalsE2ETest)
#include "tst_realapps_terminals_e2e.moc"
