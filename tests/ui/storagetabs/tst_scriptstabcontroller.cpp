/*
 * Drives a scripts tab page through its controller and named widgets. Each test gets a fresh page
 * over fresh fakes and builds its types and scripts in the shared registry before waking the tab.
 * Besides unique names and the new-script hot key, it covers the language box, whose change writes
 * the shown script at once. It also checks that an unchanged or unreadable script's file is never
 * written over. Changes go in as key and mouse events, and results are read back from the storage
 * and from the fake alerts.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "ui/storagetabs/ScriptsTabController.h"
#include "ui/storagetabs/ScriptsTabPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTextEdit>

using ScriptPtr = QSharedPointer<ScriptDescription>;

class ScriptsTabControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<ScriptsTabPage> m_page;

    ScriptsTabController &tab() { return m_page->controller(); }
    template<typename T> T *control(const QString &name) { return Controls::named<T>(m_page.get(), name); }
    QTextEdit *editor() { return control<QTextEdit>("scriptText"); }
    // The language box; its current text shows the language of the shown script.
    QComboBox *languageBox() { return control<QComboBox>("scriptType"); }
    static StorageRegistry &registry() { return StorageRegistry::sharedRegistry(); }

    // A type "Tools" holding "b" in Perl (newest) and "a" in Python.
    static StringStoragePtr toolsType()
    {
        const StringStoragePtr type = registry().createStorageWithName("Tools", StringStorage::ScriptsType);
        // "b" is inserted after "a", so "b" is row 0.
        for (const auto &[name, language, text] :
            { std::tuple { "a", "Python", "print(1)" }, std::tuple { "b", "Perl", "print 2;" } }) {
            const ScriptPtr script = StringsRegistry::createDescriptionWithScript(text, type->storagePath());
            script->setName(QString(name));
            script->setLanguageType(language);
            type->insertScriptDescription(script);
        }
        return type;
    }

    // Row 0 is the newest script. The static cast relies on every item of a scripts type being a
    // ScriptDescription.
    static ScriptPtr scriptAt(const StringStoragePtr &type, int row)
    {
        return type->storageDescription().at(row).staticCast<ScriptDescription>();
    }

    // Steps through the languages with the arrow keys, as a user does.
    void chooseLanguage(const QString &language)
    {
        QComboBox *box = languageBox();
        const int chosen = box->findText(language);
        QVERIFY(chosen >= 0);
        // Each key press must move the index. If one doesn't, the QVERIFY fails and returns from
        // this helper, so the loop can't spin forever.
        while (box->currentIndex() != chosen) {
            const int before = box->currentIndex();
            QTest::keyClick(box, before < chosen ? Qt::Key_Down : Qt::Key_Up);
            QVERIFY(box->currentIndex() != before);
        }
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // Every test starts from the same scripts setting.
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(false);
        m_page = std::make_unique<ScriptsTabPage>();
    }

    void cleanup()
    {
        m_page.reset();
        m_fakes.reset();
    }

    void wakingShowsTheFirstScriptWithItsLanguage()
    {
        const StringStoragePtr type = toolsType();
        tab().wake();
        QCOMPARE(tab().currentDescription(), type->storageDescription().at(0));
        QCOMPARE(editor()->toPlainText(), QString("print 2;"));
        QCOMPARE(languageBox()->currentText(), QString("Perl"));
        QCOMPARE(control<QListView>("itemsTable")->accessibleName(), QString("Scripts"));
        // Rich text is refused, so pasted formatting can't enter a script.
        QVERIFY(!editor()->acceptRichText());
        tab().selectItemAtIndex(1);
        QCOMPARE(languageBox()->currentText(), QString("Python"));
        QCOMPARE(tab().primary()->objectName(), QString("Scripts SplitView"));
    }

    void typesGetUniqueNames()
    {
        tab().wake();
        QTest::mouseClick(control<QPushButton>("addStorageButton"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("addStorageButton"), Qt::LeftButton);
        QStringList names;
        for (const StringStoragePtr &type : registry().storagesWithType(StringStorage::ScriptsType))
            names << type->storageName();
        // Type names count up the same way groups do: "Type", then "Type1".
        QCOMPARE(names, QStringList({ "Type", "Type1" }));
    }

    void theNewScriptHotKey_data()
    {
        QTest::addColumn<bool>("scriptsOn");
        QTest::newRow("scripts on: a new script") << true;
        QTest::newRow("scripts off: only the tab") << false;
    }

    void theNewScriptHotKey()
    {
        QFETCH(bool, scriptsOn);
        const StringStoragePtr type = toolsType();
        tab().wake();
        languageBox()->setCurrentText("Ruby"); // shown, not chosen for "b"
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(!scriptsOn);
        QSignalSpy shown(&tab(), &TwoListTabController::showRequested);
        tab().addItem(); // what the hot key asks for
        QCOMPARE(shown.size(), 1);
        QCOMPARE(type->storageDescription().size(), scriptsOn ? 3 : 2);
        if (scriptsOn) {
            // The new script takes the language shown in the box, and it has a name that is
            // present but empty.
            QCOMPARE(scriptAt(type, 0)->languageType(), QString("Ruby"));
            QCOMPARE(scriptAt(type, 0)->name(), std::optional<QString>(QString()));
            QCOMPARE(tab().currentDescription(), type->storageDescription().at(0));
        }
        // "b" keeps Perl in both rows, since setting the box's text by code didn't change its
        // language.
        QCOMPARE(scriptAt(type, scriptsOn ? 1 : 0)->languageType(), QString("Perl"));
    }

    void aLanguageChangeSavesTheEditsAtOnce()
    {
        const StringStoragePtr type = toolsType();
        tab().wake();
        // Spies on the storage to show the language switch reports the changed items.
        QSignalSpy changed(type.data(), &StringStorage::itemsChanged);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClicks(editor(), "print 3;");
        // Chosen by key as a user would. This writes the new language and the pending text
        // together, joined by the typed Return: "print 2;\nprint 3;".
        chooseLanguage("Shell");
        QCOMPARE(scriptAt(type, 0)->languageType(), QString("Shell"));
        QCOMPARE(scriptAt(type, 0)->script(), std::optional<QString>("print 2;\nprint 3;"));
        QVERIFY(!changed.isEmpty());
    }

    void anUnchangedEditorWritesNothing_data()
    {
        QTest::addColumn<bool>("chooseLanguage");
        QTest::newRow("another script chosen") << false;
        QTest::newRow("a language chosen") << true;
    }

    void anUnchangedEditorWritesNothing()
    {
        QFETCH(bool, chooseLanguage);
        const StringStoragePtr type = toolsType();
        const ScriptPtr script = scriptAt(type, 0);
        tab().wake();
        // The file changes behind the tab's back; the unchanged editor does not put its old text back.
        QFile file(script->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Rewritten on disk after waking, while the editor still holds its unchanged "print 2;".
        file.write("print 4;");
        file.close();
        if (chooseLanguage)
            this->chooseLanguage("PHP");
        else
            tab().selectItemAtIndex(1);
        // Neither a language change nor a switch writes the editor's old text back over the file.
        QCOMPARE(script->script(), std::optional<QString>("print 4;"));
    }

    void anUnreadableScriptIsNeverWrittenOver()
    {
        const StringStoragePtr type = toolsType();
        const ScriptPtr script = scriptAt(type, 0);
        // With its file gone the script shows read-only. A later language change and switch must
        // not recreate the file.
        QFile::remove(script->filePath());
        tab().wake();
        QVERIFY(editor()->isReadOnly());
        chooseLanguage("Shell");
        tab().selectItemAtIndex(1);
        QVERIFY(!QFile::exists(script->filePath()));
    }

    void aTypeMayNotTakeANameItsTypeHas()
    {
        registry().createStorageWithName("Tools", StringStorage::ScriptsType);
        const StringStoragePtr other = registry().createStorageWithName("Other", StringStorage::ScriptsType);
        tab().wake();
        // Down moves the selection from "Tools" to "Other", so the rename applies to Other.
        QTest::keyClick(control<QListView>("storagesTable"), Qt::Key_Down);
        Controls::retype(control<QLineEdit>("storageTitle"), "Tools");
        QCOMPARE(other->storageName(), QString("Other"));
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().at(0).title, StringStorage::DuplicateScriptTitle);
        // A type rename uses the scripts duplicate title but the tab's own text for the duplicate
        // type.
        QCOMPARE(m_fakes->alerts->shown().at(0).text, ScriptsTabController::DuplicateTypeText);
    }

    // The chosen script is "b"; its type also holds "a". The storage's rule itself is tested with the
    // storage.
    void aScriptMayNotTakeANameItsTypeHas()
    {
        const StringStoragePtr type = toolsType();
        tab().wake();
        Controls::retype(control<QLineEdit>("itemTitle"), "a");
        // The refused rename leaves "b" in both the script and its title field.
        QCOMPARE(scriptAt(type, 0)->name(), std::optional<QString>("b"));
        QCOMPARE(control<QLineEdit>("itemTitle")->text(), QString("b"));
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().at(0).text, StringStorage::DuplicateScriptText);
    }
};

TALLOWFEN_TEST_MAIN(ScriptsTabControllerTest)
#include "tst_scriptstabcontroller.moc"
