#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "PopupRow.h"
#include "RecordingBrowser.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "foundation/AppFolders.h"
#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/NoteDescription.h"
#include "model/Path.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "platform/linux/PlistKeyValueStore.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"

#include <QDirIterator>

using Toolkit = TargetWindow::Toolkit;

namespace {

constexpr int ShowWithinMs = 3000;

// The popup switched on with these actions, and notes, scripts and reminders on too.
bool offerActions(const QList<int> &actions)
{
    PlistKeyValueStore store;
    QVariantList numbers;
    for (const int action : actions)
        numbers << action;
    return store.setValue(IOSMenuSettingsHolder::IsActiveKey, false)
        && store.setValue(IOSMenuSettingsHolder::ActionsAvailableKey, numbers)
        && store.setValue(IOSMenuSettingsHolder::IsReminderActiveKey, false) && store.synchronize()
        && UserFiles::switchOnNotesAndScripts();
}

// The texts of the items of every storage of the type, as the program last wrote them to disk.
QStringList storedTexts(const QString &type)
{
    StorageRegistry::resetForTesting();
    QStringList texts;
    for (const StringStoragePtr &storage : StorageRegistry::sharedRegistry().storagesWithType(type)) {
        for (const StorageItemPtr &item : storage->storageDescription()) {
            if (const auto note = item.dynamicCast<NoteDescription>())
                texts << note->string().value_or(StyledText()).string();
            else if (const auto script = item.dynamicCast<ScriptDescription>())
                texts << script->script().value_or(QString());
        }
    }
    return texts;
}

// Whether a reminder file under the program's data folder holds the text.
bool reminderFileHolds(const QByteArray &text)
{
    QDirIterator files(AppFolders::applicationSupport() + "/Reminders", { "*.ics" }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

// The buttons of the selection popup over text selected in GTK, Tk and terminal windows, pressed with
// the mouse, with the real program: what each does shows in the other window, on the clipboard, in the
// program's files and in the browser.
class PopupActionsE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;
    std::unique_ptr<TargetWindow> m_target;
    Toolkit m_toolkit = Toolkit::Gtk;

    bool start(const QList<int> &actions)
    {
        if (!offerActions(actions) || !m_tallowfen.start())
            return false;
        // A Qt program exports its interface only when the bus asks for it at its start.
        return DesktopTools::waitFor(E2ESession::accessibilityBusEnabled);
    }

    // A target window with the text typed into its field, clear of the main window and with room above
    // the field for the row.
    bool startTarget(Toolkit toolkit, const QString &text)
    {
        m_toolkit = toolkit;
        m_target = std::make_unique<TargetWindow>(toolkit);
        const auto field
            = toolkit == Toolkit::Terminal ? TargetWindow::Field::TextEdit : TargetWindow::Field::LineEdit;
        if (!m_target->start(field))
            return false;
        DesktopTools::xdotool({ "windowmove", "--sync", m_target->windowId(), "200", "300" });
        DesktopTools::xdotool({ "windowraise", m_target->windowId() });
        // A busy machine now and then loses a typed key: the text is typed again rather than the test
        // failing before it reaches the popup.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (enter(text) && m_target->waitForText(field, text))
                return true;
            m_target->clear(field);
        }
        return false;
    }

    // Puts the text into the focused field. xdotool types a character outside ASCII by remapping a spare
    // key for it, which a loaded machine may lose: such a text is pasted from the clipboard instead (the
    // tests of the clipboard's own contents use ASCII texts).
    bool enter(const QString &text)
    {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            return DesktopTools::xdotool({ "type", "--delay", "20", text }).ok();
        const QString paste = m_toolkit == Toolkit::Terminal ? "ctrl+shift+v" : "ctrl+v";
        return DesktopTools::writeClipboard(text.toUtf8()).ok()
            && DesktopTools::xdotool({ "key", paste }).ok();
    }

    // Selects all of the field's first line with the mouse, with three clicks, as a user does; the row
    // comes up above the pointer. The terminal's first line is its top row of characters.
    bool selectLine()
    {
        const QString y = m_toolkit == Toolkit::Terminal ? "6" : "15";
        return DesktopTools::xdotool({ "mousemove", "--window", m_target->windowId(), "60", y, "click",
                                         "--repeat", "3", "--delay", "80", "1" })
                   .ok()
            && PopupRow::waitShown(ShowWithinMs);
    }

    bool press(const QStringList &row, const QString &title)
    {
        return PopupRow::click(row, title) && PopupRow::waitGone(ShowWithinMs);
    }

private slots:
    void initTestCase()
    {
        E2ESession::exportAccessibility();
        QVERIFY(RecordingBrowser::install());
        // Past its first run the program opens no window of its own that would lie over the targets.
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
        UserFiles::writeNotes("Work", {});
    }

    void cleanup()
    {
        m_target.reset();
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log()));
    }

    void copyPutsTheSelectionOnTheClipboardAsAClip_data()
    {
        QTest::addColumn<Toolkit>("toolkit");
        QTest::newRow("GTK") << Toolkit::Gtk;
        QTest::newRow("Tk") << Toolkit::Tk;
    }
    void copyPutsTheSelectionOnTheClipboardAsAClip()
    {
        QFETCH(Toolkit, toolkit);
        const QString text = "copied from the row " + TargetWindow::toolkitName(toolkit);
        QVERIFY2(start({ 0 }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(toolkit, text), qPrintable(m_target->error() + " / " + m_target->lineText()));
        QVERIFY2(selectLine(), qPrintable(m_tallowfen.log()));
        QVERIFY(press({ "Copy" }, "Copy"));
        QVERIFY2(DesktopTools::waitFor([&] { return DesktopTools::readClipboard().output == text.toUtf8(); }),
            DesktopTools::readClipboard().output.constData());
        QVERIFY2(DesktopTools::waitFor([&] { return ClipHistory::newestTextOnDisk() == text; }),
            qPrintable(m_tallowfen.log()));
        QCOMPARE(m_target->lineText(), text);
    }

    void cutTakesTheSelectionOutOfAGtkEntry()
    {
        const QString text = "cut from the entry";
        QVERIFY2(start({ 0 }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Gtk, text), qPrintable(m_target->error()));
        QVERIFY(selectLine());
        QVERIFY(press({ "Copy", "Cut" }, "Cut"));
        QVERIFY2(m_target->waitForLineText(QString()), qPrintable(m_target->lineText()));
        QVERIFY(DesktopTools::waitFor([&] { return DesktopTools::readClipboard().output == text.toUtf8(); }));
    }

    // A hold over no selection offers Paste: the clipboard's text goes in at the caret, and the
    // clipboard keeps it.
    void aHoldAndPasteInsertTheClipboardAtTheCaret()
    {
        QVERIFY2(start({ 0 }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Gtk, "before:"), qPrintable(m_target->error()));
        QVERIFY(DesktopTools::writeClipboard("pasted words").ok());
        QVERIFY(DesktopTools::xdotool(
            { "mousemove", "--window", m_target->windowId(), "380", "15", "mousedown", "1", "sleep", "0.7" })
                    .ok());
        const bool shown = PopupRow::waitShown(ShowWithinMs);
        QVERIFY(DesktopTools::xdotool({ "mouseup", "1" }).ok());
        QVERIFY(shown);
        QVERIFY(press({ "Paste" }, "Paste"));
        QVERIFY2(m_target->waitForLineText("before:pasted words"), qPrintable(m_target->lineText()));
        QCOMPARE(DesktopTools::readClipboard().output, QByteArray("pasted words"));
    }

    // The terminal copies on Ctrl+Shift+C; Ctrl+C would have interrupted the program in it.
    void copyInATerminalLeavesItsProgramRunning()
    {
        const QString text = "terminal words";
        QVERIFY2(start({ 0 }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Terminal, text), qPrintable(m_target->error()));
        QVERIFY(selectLine());
        QVERIFY(press({ "Copy" }, "Copy"));
        // The terminal's line ends with its line break.
        QVERIFY2(DesktopTools::waitFor(
                     [&] { return DesktopTools::readClipboard().output.trimmed() == text.toUtf8(); }),
            DesktopTools::readClipboard().output.constData());
        // The program in the terminal still takes keys.
        QVERIFY(m_target->focus());
        QVERIFY(DesktopTools::xdotool({ "type", "!" }).ok());
        QVERIFY2(m_target->waitForEditText(text + "!"), qPrintable(m_target->editText()));
    }

    void noteAndScriptKeepTheText_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::newRow("Note") << 3 << "Note" << StringStorage::NotesType;
        QTest::newRow("Script") << 4 << "Script" << StringStorage::ScriptsType;
    }
    void noteAndScriptKeepTheText()
    {
        QFETCH(int, action);
        QFETCH(QString, title);
        QFETCH(QString, type);
        const QString text = "Grüße ✓ for the " + title;
        QVERIFY2(start({ action }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Gtk, text), qPrintable(m_target->error()));
        QVERIFY(selectLine());
        QVERIFY(press({ title }, title));
        QVERIFY2(DesktopTools::waitFor([&] { return storedTexts(type).contains(text); }),
            qPrintable(storedTexts(type).join('|') + "\n" + m_tallowfen.log()));
    }

    void tweetReachesTheBrowser()
    {
        RecordingBrowser::forget();
        QVERIFY2(start({ 5 }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Gtk, "tweet this"), qPrintable(m_target->error()));
        QVERIFY(selectLine());
        QVERIFY(press({ "Tweet" }, "Tweet"));
        QVERIFY2(DesktopTools::waitFor([] {
            return RecordingBrowser::opened().join('\n').contains("/intent/tweet?text=tweet%20this");
        }),
            qPrintable(RecordingBrowser::opened().join('\n') + "\n" + m_tallowfen.log()));
    }

    void reminderWritesAReminderFile()
    {
        QVERIFY2(start({ 7 }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Gtk, "Call the plumber"), qPrintable(m_target->error()));
        QVERIFY(selectLine());
        QVERIFY(press({ "Reminder" }, "Reminder"));
        QVERIFY2(DesktopTools::waitFor([] { return reminderFileHolds("SUMMARY:Call the plumber"); }),
            qPrintable(m_tallowfen.log()));
    }

    void shortcutIsInTheShortcutFileAfterQuit()
    {
        QVERIFY2(start({ 2 }), qPrintable(m_tallowfen.error()));
        QVERIFY2(startTarget(Toolkit::Gtk, "made from the row"), qPrintable(m_target->error()));
        QVERIFY(selectLine());
        QVERIFY(press({ "Shortcut" }, "Shortcut"));
        QVERIFY(DesktopTools::waitFor([] {
            return DesktopTools::xdotool({ "search", "--onlyvisible", "--name", "^Tallowfen$" }).ok();
        }));
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log()));
        QFile saved(Path::shortcutPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray file = saved.readAll();
        QVERIFY(file.contains("<string>ShortCut</string>"));
        QVERIFY(file.contains("<string>made from the row</string>"));
    }
};

TALLOWFEN_E2E_MAIN(PopupActionsE2ETest)
#include "tst_popupactions_e2e.moc"
