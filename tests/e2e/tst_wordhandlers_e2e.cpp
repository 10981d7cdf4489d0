#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "model/MDict.h"
#include "model/NoteDescription.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "ui/shell/ZimroAppDelegate.h"

#include <QDate>

namespace {

// The user's notes and scripts as the program finds them in its storages folder.
void writeStorages()
{
    const StringStoragePtr notes
        = StorageRegistry::sharedRegistry().createStorageWithName("Notes", StringStorage::NotesType);
    auto note = StringsRegistry::createDescriptionWithStringData<NoteDescription>(
        QByteArray("Day %d of %m"), notes->storagePath());
    note->setName(PlainOrStyledText(QString("nday")));
    notes->insertNoteDescription(note);
    UserFiles::writeShellScripts(
        { { "sx", "echo hello" }, { "zz", "sleep 60; echo late" }, { "slow", "sleep 3; printf hello" } });
}

// The plain text of every expansion in the shortcut tree.
QStringList expansionsIn(const ShortcutNodeList &nodes)
{
    QStringList texts;
    for (const ShortcutNode::Ptr &node : nodes) {
        if (const auto &expansion = node->representedObject()->expansion())
            texts << expansion->convertToString();
        texts << expansionsIn(node->childNodes());
    }
    return texts;
}

// Types the word and the delimiter into the window as the user would. The window
// is given the focus first: on its first start the program opens windows of its own.
bool typeWord(TargetWindow &target, const QString &word)
{
    return target.focus() && DesktopTools::xdotool({ "type", "--delay", "30", word }).ok()
        && DesktopTools::xdotool({ "key", "space" }).ok();
}

} // namespace

// Clip codes, note names and script names typed into a real window, with
// tallowfen started from its executable on a first start: no shortcut file
// yet, a notes group and a Shell scripts type on disk, notes and scripts
// switched on.
class WordHandlersE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.model.debug=false");
        writeStorages();
        QVERIFY(UserFiles::switchOnNotesAndScripts());
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        // Logged once the launch is done, after the windows of a first start are shown.
        QVERIFY2(DesktopTools::waitFor(
                     [&] { return m_tallowfen.log().contains(ZimroAppDelegate::EngineRunningLog); }),
            qPrintable(m_tallowfen.log()));
    }

    void cleanupTestCase()
    {
        // The sleeping script still runs; quitting must not wait for it.
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error() + m_tallowfen.log()));
        // The shortcut made from a clip was saved at quit.
        QVERIFY(expansionsIn(MDict::instance().loadDataWithPath(Path::shortcutPath())).contains("oldest"));
        MDict::resetForTesting();
        // The registry read here goes before the notification centre it observes.
        StorageRegistry::resetForTesting();
    }

    void clipCodePastesTheSecondNewestClip()
    {
        for (const QString text : { "oldest", "second newest", "newest" }) {
            QVERIFY(DesktopTools::writeClipboard(text.toUtf8()).ok());
            QVERIFY2(DesktopTools::waitFor([&] { return ClipHistory::textsOnDisk().value(0) == text; }),
                qPrintable(ClipHistory::textsOnDisk().value(0)));
        }
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord(target, ";1"));
        QVERIFY2(target.waitForLineText("second newest"), qPrintable(target.lineText()));
    }

    void clipCodeWithSMakesAShortcutOfTheClip()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord(target, ";2s"));
        QVERIFY2(target.waitForLineText("oldest"), qPrintable(target.lineText()));
    }

    void noteNamePastesTheNoteWithTodaysDate()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord(target, "nday"));
        const QDate today = QDate::currentDate();
        const QString expected = QString("Day %1 of %2").arg(today.toString("dd"), today.toString("MM"));
        QVERIFY2(target.waitForLineText(expected), qPrintable(target.lineText()));
    }

    void scriptNamePastesWhatTheScriptPrints()
    {
        TargetWindow target;
        QVERIFY2(target.start(TargetWindow::Field::TextEdit), qPrintable(target.error()));
        QVERIFY(typeWord(target, "sx"));
        QVERIFY2(target.waitForEditText("hello\n", 10'000), qPrintable(target.editText()));
    }

    void sleepingScriptDoesNotStopTheNextExpansion()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord(target, "zz"));
        QVERIFY2(target.waitForLineText(""), qPrintable(target.lineText()));
        QVERIFY(typeWord(target, ";0"));
        QVERIFY2(target.waitForLineText("newest"), qPrintable(target.lineText()));
    }

    // The caret moves while a script runs: its output cannot go where its name was typed, and becomes the
    // newest clip, which the next copy does not replace.
    void outputWhosePlaceWasLostBecomesAClip()
    {
        TargetWindow target(TargetWindow::Toolkit::Gtk);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord(target, "slow"));
        // The name is erased as the script starts; the caret moves after that, while the script sleeps.
        QVERIFY2(target.waitForLineText(""), qPrintable(target.lineText()));
        QVERIFY(DesktopTools::xdotool({ "key", "Home", "type", "X" }).ok());
        QVERIFY2(DesktopTools::waitFor([] { return ClipHistory::newestTextOnDisk() == "hello"; }, 10'000),
            qPrintable(ClipHistory::newestTextOnDisk()));
        QVERIFY(DesktopTools::writeClipboard("next copy").ok());
        QVERIFY(DesktopTools::waitFor([] { return ClipHistory::newestTextOnDisk() == "next copy"; }));
        QCOMPARE(ClipHistory::textsOnDisk().mid(0, 2), (QStringList { "next copy", "hello" }));
        QVERIFY2(target.lineText() == "X", qPrintable(target.lineText() + '\n' + m_tallowfen.log()));
    }
};

TALLOWFEN_E2E_MAIN(WordHandlersE2ETest)
#include "tst_wordhandlers_e2e.moc"
