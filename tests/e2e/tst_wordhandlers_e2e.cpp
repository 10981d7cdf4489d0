#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "engine/ClipboardHistoryManager.h"
#include "engine/EngineStarter.h"
#include "engine/ReplaceThrade.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/NoteDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"

#include <QDate>

// Clip codes, note names and script names typed into a real window, with the
// engine started as the program starts it and the clipboard history polled.
class WordHandlersE2ETest : public QObject
{
    Q_OBJECT

    std::optional<EngineStarter> m_engine;

    static StringStoragePtr storage(const QString &name, const QString &type)
    {
        return StorageRegistry::sharedRegistry().createStorageWithName(name, type);
    }

    static void addScript(const StringStoragePtr &scripts, const QString &name, const QString &script)
    {
        auto item = StringsRegistry::createDescriptionWithScript(script.toUtf8(), scripts->storagePath());
        item->setName(name);
        item->setLanguageType("Shell");
        scripts->insertScriptDescription(item);
    }

    static QString newestClip()
    {
        const StringStoragePtr history = StorageRegistry::sharedRegistry().storageWithName(
            StorageRegistry::HistoryName, StringStorage::ClippingsType);
        if (!history || history->storageDescription().isEmpty())
            return {};
        const auto clip = history->storageDescription().first().dynamicCast<StyledItem>();
        return clip->string().value_or(StyledText()).string();
    }

    // Types the word and the delimiter into the window as the user would.
    static bool typeWord(const QString &word)
    {
        return DesktopTools::xdotool({ "type", "--delay", "30", word }).ok()
            && DesktopTools::xdotool({ "key", "space" }).ok();
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.model.debug=false");
        IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
        switches.setIsNotesActive(false);
        switches.setIsScriptActive(false);

        const StringStoragePtr notes = storage("Notes", StringStorage::NotesType);
        auto note = StringsRegistry::createDescriptionWithStringData<NoteDescription>(
            QByteArray("Day %d of %m"), notes->storagePath());
        note->setName(PlainOrStyledText(QString("nday")));
        notes->insertNoteDescription(note);
        const StringStoragePtr scripts = storage("Shell", StringStorage::ScriptsType);
        addScript(scripts, "sx", "echo hello");
        addScript(scripts, "zz", "sleep 60; echo late");

        m_engine.emplace();
        QVERIFY(m_engine->start());
        QVERIFY(DesktopTools::waitFor([&] { return m_engine->replaceThread().paster() != nullptr; }));
        ClipboardHistoryManager::commonManager().startTracking();
    }

    void cleanupTestCase()
    {
        ClipboardHistoryManager::resetForTesting();
        m_engine.reset();
        StorageRegistry::resetForTesting();
    }

    void clipCodePastesTheSecondNewestClip()
    {
        for (const QString text : { "oldest", "second newest", "newest" }) {
            QVERIFY(DesktopTools::writeClipboard(text.toUtf8()).ok());
            QVERIFY2(DesktopTools::waitFor([&] { return newestClip() == text; }), qPrintable(newestClip()));
        }
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord(";1"));
        QVERIFY2(target.waitForLineText("second newest"), qPrintable(target.lineText()));
    }

    void noteNamePastesTheNoteWithTodaysDate()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord("nday"));
        const QDate today = QDate::currentDate();
        const QString expected = QString("Day %1 of %2").arg(today.toString("dd"), today.toString("MM"));
        QVERIFY2(target.waitForLineText(expected), qPrintable(target.lineText()));
    }

    void scriptNamePastesWhatTheScriptPrints()
    {
        TargetWindow target;
        QVERIFY2(target.start(TargetWindow::Field::TextEdit), qPrintable(target.error()));
        QVERIFY(typeWord("sx"));
        QVERIFY2(target.waitForEditText("hello\n", 10'000), qPrintable(target.editText()));
    }

    void sleepingScriptDoesNotStopTheNextExpansion()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(typeWord("zz"));
        QVERIFY2(target.waitForLineText(""), qPrintable(target.lineText()));
        QVERIFY(typeWord(";0"));
        QVERIFY2(target.waitForLineText("newest"), qPrintable(target.lineText()));
    }
};

TALLOWFEN_E2E_MAIN(WordHandlersE2ETest)
#include "tst_wordhandlers_e2e.moc"
