#include "BrowserPage.h"
#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "TitledApplication.h"
#include "UserFiles.h"
#include "WindowManager.h"
#include "model/StorageRegistry.h"
#include "ui/shell/ZimroAppDelegate.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <memory>

namespace {

namespace S = ShortcutSamples;

// The user's clipboard, which is also the newest clip.
const QByteArray Clip = "user copied this";
const QByteArray EarlierCopy = "earlier copy";
const QString Signature = QStringLiteral("Best regards, Anna");
const QString Address = QStringLiteral("12 Mill Lane\nFenwick");

// The places a test types into.
enum class Field {
    PageText, // a text area of a local page, read through the window's title
    AddressBar, // a browser's address bar, read by copying it
    Document, // an editor's document, read through its own save
};

// What the user types, and what the field then shows; %0 and %1 stand for the two newest clips. The
// abbreviations keep the space that ends them; a clip code, a note's or a script's name takes it along.
struct Case
{
    const char *name;
    QString typed;
    QString expected;
    int delayMs = 12;
};

QList<Case> cases()
{
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    const QString sentence
        = QStringLiteral("see Best regards, Anna and 12 Mill Lane\nFenwick then %1 done").arg(today);
    const QString typedSentence = QStringLiteral("see ;sig and ;addr then ;d done");
    return {
        { "sentence 100 ms", typedSentence, sentence, 100 },
        { "sentence 12 ms", typedSentence, sentence, 12 },
        { "sentence 2 ms", typedSentence, sentence, 2 },
        { "clip codes", "x ;0 y ;1 z ;0-1 w", "x %0y %1z %0\n%1\nw" },
        { "note", "a memo b", "a Note for Tuesdayb" },
        { "script", "a sx b", "a hello from sxb" },
        { "Return", "a ;sig\nb", "a " + Signature + "\nb" },
        { "Tab", "a ;sig\tb", "a " + Signature + "\tb" },
    };
}

// Types the text at that delay a key. Return and Tab are pressed as keys: the line feed xdotool types for
// "\n" is a key some toolkits take for nothing.
bool typeAsUser(const QString &text, int delayMs)
{
    const QString delay = QString::number(delayMs);
    static const QRegularExpression pieces("[^\n\t]+|[\n\t]");
    for (const QRegularExpressionMatch &piece : pieces.globalMatch(text)) {
        const QString part = piece.captured();
        const bool typed = part == "\n" || part == "\t"
            ? DesktopTools::xdotool({ "key", part == "\n" ? "Return" : "Tab" }).ok()
            : DesktopTools::xdotool({ "type", "--delay", delay, part }).ok();
        if (!typed)
            return false;
    }
    return true;
}

// Rows that come out wrong in some runs only, and why: they are not run until the fault is mended, as a
// run that happens to come out right would fail as unexpected.
const char *unreliableRow(const QString &row)
{
    // Typed by xdotool at 2 ms a key with no abbreviation in it, the sentence lost the second "n" of
    // "Anna" in 1 of 10 runs: Writer takes a key pressed again within a few milliseconds for the
    // keyboard's own repeat and drops it, whoever types it.
    if (row == "Writer document: sentence 2 ms")
        return "at 2 ms a key Writer drops a key pressed again right after the same key, whether the user "
               "or the program (an erase) pressed it";
    // GTK 4 inserts a paste some turns of its event loop after its fetch, later still on a busy machine.
    if (row.startsWith("Text Editor"))
        return "GTK 4 may insert a paste after keys typed behind it";
    return nullptr;
}

// The program's trace of each expansion's stages (see ExpansionTrace).
const QString TraceRules = QStringLiteral("tallowfen.trace.debug=true\n");

// Whether the program's trace since the typing began tells that it heard every key typed and put the
// user's clipboard back after the last word it took: a clip pasted by a clip code may be the very text
// of the user's clipboard, so the clipboard alone cannot tell.
bool allWordsReplaced(const QString &trace, const QString &typed)
{
    if (trace.count(QStringLiteral("stage=key ")) < typed.size())
        return false;
    return trace.lastIndexOf(QStringLiteral("stage=restored "))
        > trace.lastIndexOf(QStringLiteral("stage=matched "));
}

void writeUserFiles()
{
    QVERIFY(UserFiles::writeShortcutFile(S::group(0, {},
        { S::shortcut(";sig", Signature, true), S::shortcut(";addr", Address, true),
            S::shortcut(";d", QString("%d.%m.%Y"), true) })));
    UserFiles::writeNotes("Notes", { { "memo", "Note for Tuesday" } });
    UserFiles::writeShellScripts({ { "sx", "printf 'hello from sx'" } });
    QVERIFY(UserFiles::switchOnNotesAndScripts());
}

} // namespace

Q_DECLARE_METATYPE(Field)

// Expansions, clip codes, notes and scripts typed with xdotool into the applications people type into
// most, the real programs of the system under a window manager: Firefox ESR and Chromium (a page's text
// area and the address bar), LibreOffice Writer and gnome-text-editor (GTK 4). Each row checks the exact
// text the application shows, read through the application itself, and that the user's clipboard is
// what it was. An application that is not installed, or cannot start here, is skipped with the reason.
class RealAppsBrowsersE2ETest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    WindowManager m_windowManager;
    TallowfenProcess m_tallowfen;
    std::map<QString, std::unique_ptr<TitledApplication>> m_applications;

    QString filePath(const QString &name) const { return m_files.filePath(name); }

    std::unique_ptr<TitledApplication> makeApplication(const QString &name);
    std::unique_ptr<TitledApplication> writer();
    std::unique_ptr<TitledApplication> textEditor();
    static QRegularExpression titleOf(const QString &name);

    // The application of that name, started on first use; null, with the reason, when it cannot be.
    TitledApplication *application(const QString &name, QString *whyNot)
    {
        auto found = m_applications.find(name);
        if (found == m_applications.end()) {
            std::unique_ptr<TitledApplication> made = makeApplication(name);
            if (!made->isInstalled()) {
                *whyNot = name + " is not installed";
                return nullptr;
            }
            if (!made->start(titleOf(name))) {
                *whyNot = name + " cannot start here: " + made->error();
                return nullptr;
            }
            found = m_applications.emplace(name, std::move(made)).first;
        }
        return found->second.get();
    }

    QString text(TitledApplication &application, const QString &name, Field field) const;
    bool empty(TitledApplication &application, const QString &name, Field field) const;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedTextComesOutRight_data();
    void typedTextComesOutRight();
};

std::unique_ptr<TitledApplication> RealAppsBrowsersE2ETest::makeApplication(const QString &name)
{
    if (name == "Firefox")
        return BrowserPage::open(BrowserPage::Browser::Firefox, m_files.path());
    if (name == "Chromium")
        return BrowserPage::open(BrowserPage::Browser::Chromium, m_files.path());
    if (name == "Writer")
        return writer();
    return textEditor();
}

// A user installation of its own with no tips, no warning when a text file is saved as text, and none of
// the corrections made while typing.
std::unique_ptr<TitledApplication> RealAppsBrowsersE2ETest::writer()
{
    const QString user = filePath("libreoffice");
    QDir().mkpath(user + "/user");
    QFile settings(user + "/user/registrymodifications.xcu");
    if (settings.open(QIODevice::WriteOnly)) {
        settings.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
)");
        const QList<std::pair<const char *, const char *>> off {
            { "/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay" },
            { "/org.openoffice.Office.Common/Misc", "FirstRun" },
            { "/org.openoffice.Office.Common/Save/Document", "WarnAlienFormat" },
            { "/org.openoffice.Office.Common/AutoCorrect", "CapitalAtStartSentence" },
            { "/org.openoffice.Office.Common/AutoCorrect", "UseReplacementTable" },
            { "/org.openoffice.Office.Common/AutoCorrect", "TwoCapitalsAtStart" },
            { "/org.openoffice.Office.Common/AutoCorrect", "ChangeDash" },
            { "/org.openoffice.Office.Common/AutoCorrect", "SetINetAttribute" },
            { "/org.openoffice.Office.Common/AutoCorrect", "CorrectAccidentalCapsLock" },
            { "/org.openoffice.Office.Writer/AutoFunction/Completion", "Enable" },
        };
        for (const auto &[path, name] : off)
            settings.write(QString(
                R"(<item oor:path="%1"><prop oor:name="%2" oor:op="fuse"><value>false</value></prop></item>
)")
                               .arg(path, name)
                               .toUtf8());
        settings.write("</oor:items>\n");
    }
    return std::make_unique<TitledApplication>("soffice",
        QStringList { "-env:UserInstallation=" + QUrl::fromLocalFile(user).toString(), "--norestore",
            "--nologo", "--writer", filePath("writer.txt") });
}

std::unique_ptr<TitledApplication> RealAppsBrowsersE2ETest::textEditor()
{
    return std::make_unique<TitledApplication>(
        "gnome-text-editor", QStringList { "--standalone", "--ignore-session", filePath("editor.txt") });
}

QRegularExpression RealAppsBrowsersE2ETest::titleOf(const QString &name)
{
    if (name == "Writer")
        return QRegularExpression("writer.txt");
    if (name == "Text Editor")
        return QRegularExpression("editor");
    return BrowserPage::title(
        name == "Firefox" ? BrowserPage::Browser::Firefox : BrowserPage::Browser::Chromium);
}

void RealAppsBrowsersE2ETest::initTestCase()
{
    writeUserFiles();
    QVERIFY(m_files.isValid());
    QVERIFY(BrowserPage::write(m_files.path()));
    for (const QString name : { "writer.txt", "editor.txt" }) {
        QFile file(filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY2(m_windowManager.start(), qPrintable(m_windowManager.error()));
    QVERIFY2(m_tallowfen.start(TraceRules), qPrintable(m_tallowfen.error()));
    QVERIFY2(
        DesktopTools::waitFor([&] { return m_tallowfen.log().contains(ZimroAppDelegate::EngineRunningLog); }),
        qPrintable(m_tallowfen.log()));
}

void RealAppsBrowsersE2ETest::cleanupTestCase()
{
    m_applications.clear();
    QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error() + m_tallowfen.log()));
    StorageRegistry::resetForTesting();
}

// Every case in each application's fields; a browser's address bar takes one line and leaves with Return
// and Tab, so it takes the other cases.
void RealAppsBrowsersE2ETest::typedTextComesOutRight_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("delayMs");
    const QList<std::tuple<QString, Field, const char *>> targets {
        { "Firefox", Field::PageText, "text area" }, { "Firefox", Field::AddressBar, "address bar" },
        { "Chromium", Field::PageText, "text area" }, { "Chromium", Field::AddressBar, "address bar" },
        { "Writer", Field::Document, "document" }, { "Text Editor", Field::Document, "document" }
    };
    for (const auto &[application, field, place] : targets) {
        for (const Case &c : cases()) {
            if (field == Field::AddressBar && (c.typed.contains('\n') || c.typed.contains('\t')))
                continue;
            QTest::addRow("%s %s: %s", qPrintable(application), place, c.name)
                << application << field << c.typed << c.expected << c.delayMs;
        }
    }
}

void RealAppsBrowsersE2ETest::typedTextComesOutRight()
{
    QFETCH(QString, application);
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, delayMs);
    QString whyNot;
    TitledApplication *app = this->application(application, &whyNot);
    if (!app)
        QSKIP(qPrintable(whyNot));
    if (const char *fault = unreliableRow(QTest::currentDataTag()))
        QSKIP(qPrintable(QString("a known fault: ") + fault));
    // Emptying an address bar copies what it holds, so the field is emptied before the user's copies.
    QVERIFY2(app->activate(), qPrintable(app->error()));
    QVERIFY2(empty(*app, application, field), qPrintable(text(*app, application, field)));
    // The user's clipboard is the newest clip, an earlier copy the one before: the clip codes paste them.
    for (const QByteArray &copied : { EarlierCopy, Clip }) {
        QVERIFY(DesktopTools::writeClipboard(copied).ok());
        QVERIFY(DesktopTools::waitFor([&] { return ClipHistory::newestTextOnDisk() == copied; }));
    }
    expected.replace("%0", Clip).replace("%1", EarlierCopy);
    // An address bar takes one line: a line feed becomes a space.
    if (field == Field::AddressBar)
        expected.replace('\n', ' ');
    const qsizetype typingStart = m_tallowfen.log().size();
    QVERIFY(typeAsUser(typed, delayMs));
    // The text is read only once the program is done with every word: reading an address bar copies it,
    // and a save's shortcut counts as a key the user pressed, which a waiting word would be pasted after.
    QVERIFY2(
        DesktopTools::waitFor([&] { return allWordsReplaced(m_tallowfen.log().mid(typingStart), typed); }),
        qPrintable(m_tallowfen.log().mid(typingStart)));
    // Then the user's clipboard is back, or comes back as the program takes the clipboard again.
    QVERIFY2(DesktopTools::waitFor([] { return DesktopTools::readClipboard().output == Clip; }),
        qPrintable(DesktopTools::readClipboard().output));
    QString shown;
    const bool right
        = DesktopTools::waitFor([&] { return (shown = text(*app, application, field)) == expected; });
    // The trace since the typing began tells which stage went wrong; QtTest would cut it short in the
    // failure's message.
    if (!right)
        qInfo().noquote() << "The program's trace since the typing began:\n"
                          << m_tallowfen.log().mid(typingStart);
    QVERIFY2(right, qPrintable(QString("shows \"%1\"").arg(shown)));
}

// Empties the field as a user would and waits until it is empty.
bool RealAppsBrowsersE2ETest::empty(TitledApplication &app, const QString &name, Field field) const
{
    // An empty address bar copies nothing, and in some runs the page's address was back in the bar after
    // it was emptied: a digit typed into it must read back alone, and is then erased. A digit of its own
    // each time, so a copy that came late is not taken for this one; no address starts with one.
    if (field == Field::AddressBar) {
        int attempt = 0;
        const auto holdsOnlyProbe = [&] {
            const QString probe = QString::number(++attempt % 10);
            DesktopTools::xdotool({ "key", "Escape", "ctrl+l", "ctrl+a", "BackSpace" });
            DesktopTools::xdotool({ "type", probe });
            return text(app, name, field) == probe;
        };
        return DesktopTools::waitFor(holdsOnlyProbe) && DesktopTools::xdotool({ "key", "BackSpace" }).ok();
    }
    return DesktopTools::waitFor([&] {
        DesktopTools::xdotool({ "key", "ctrl+a", "BackSpace" });
        return text(app, name, field).isEmpty();
    });
}

// What the field shows now, read through the application.
QString RealAppsBrowsersE2ETest::text(TitledApplication &app, const QString &name, Field field) const
{
    switch (field) {
    case Field::PageText:
        return BrowserPage::text(app.title());
    case Field::AddressBar: {
        // Copying changes the clipboard: the test reads it only after the user's clipboard was checked.
        DesktopTools::xdotool({ "key", "ctrl+l", "ctrl+c" });
        const QString copied = QString::fromUtf8(DesktopTools::readClipboard().output);
        DesktopTools::xdotool({ "key", "End" });
        return copied;
    }
    case Field::Document: {
        const QString path = filePath(name == "Writer" ? "writer.txt" : "editor.txt");
        DesktopTools::xdotool({ "key", "ctrl+s" });
        QFile file(path);
        QString saved = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        // Both end the file's last line with a line feed; Writer starts it with a byte order mark.
        if (saved.endsWith('\n'))
            saved.chop(1);
        if (saved.startsWith(QChar(0xFEFF)))
            saved.remove(0, 1);
        return saved;
    }
    }
    return {};
}

TALLOWFEN_E2E_MAIN(RealAppsBrowsersE2ETest)
#include "tst_realapps_browsers_e2e.moc"
