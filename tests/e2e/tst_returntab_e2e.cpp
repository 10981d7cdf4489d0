#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "model/StorageRegistry.h"
#include "ui/shell/ZimroAppDelegate.h"

Q_DECLARE_METATYPE(TargetWindow::Toolkit)
Q_DECLARE_METATYPE(TargetWindow::Field)

using Toolkit = TargetWindow::Toolkit;
using Field = TargetWindow::Field;
namespace S = ShortcutSamples;

// An abbreviation or a clip code ended by Return or Tab, in fields that take
// the key as text and in fields that do not (a one-line field ignores Return;
// Tab moves the focus from it): the word is replaced in the field it was typed
// in, with nothing erased before it and nothing erased in the next field.
class ReturnTabE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;
    std::optional<TargetWindow> m_target;

private slots:
    void initTestCase()
    {
        E2ESession::exportAccessibility();
        // GTK programs export their interfaces in any case, Qt programs only where the desktop asks.
        QVERIFY(E2ESession::enableAccessibilityBus());
        QVERIFY(UserFiles::writeShortcutFile(S::group(0, {},
            { S::shortcut("sig", QString("Best regards")),
                S::shortcut("brb", QString("be right back"), true) })));
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        QVERIFY2(DesktopTools::waitFor(
                     [&] { return m_tallowfen.log().contains(ZimroAppDelegate::EngineRunningLog); }),
            qPrintable(m_tallowfen.log()));
        QVERIFY(DesktopTools::writeClipboard("(clip)").ok());
        QVERIFY2(DesktopTools::waitFor([] { return ClipHistory::textsOnDisk().value(0) == "(clip)"; }),
            qPrintable(ClipHistory::textsOnDisk().value(0)));
    }

    void cleanup() { m_target.reset(); }

    void cleanupTestCase()
    {
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log()));
        // The registry read here goes before the notification centre it observes.
        StorageRegistry::resetForTesting();
    }

    void delimiterKeyIsErasedOnlyWhereTheFieldTookIt_data()
    {
        QTest::addColumn<Toolkit>("toolkit");
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lineText");
        QTest::addColumn<QString>("editText");
        for (Toolkit toolkit : { Toolkit::Gtk, Toolkit::Qt }) {
            const QByteArray name = TargetWindow::toolkitName(toolkit).toUtf8();
            QTest::newRow(name + ": return in a one-line field") << toolkit << Field::LineEdit << "sig"
                                                                 << "Return"
                                                                 << "hello Best regards"
                                                                 << "";
            QTest::newRow(name + ": clip code, return in a one-line field")
                << toolkit << Field::LineEdit << ";0"
                << "Return"
                << "hello (clip)"
                << "";
            QTest::newRow(name + ": return typed again in a text area") << toolkit << Field::TextEdit << "brb"
                                                                        << "Return"
                                                                        << ""
                                                                        << "hello be right back\n";
            QTest::newRow(name + ": tab typed again in a text area") << toolkit << Field::TextEdit << "brb"
                                                                     << "Tab"
                                                                     << ""
                                                                     << "hello be right back\t";
        }
    }

    void delimiterKeyIsErasedOnlyWhereTheFieldTookIt()
    {
        QFETCH(Toolkit, toolkit);
        QFETCH(Field, field);
        QFETCH(QString, word);
        QFETCH(QString, key);
        QFETCH(QString, lineText);
        QFETCH(QString, editText);
        m_target.emplace(toolkit);
        QVERIFY2(m_target->start(field), qPrintable(m_target->error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", "hello " + word }).ok());
        QVERIFY(m_target->waitForText(field, "hello " + word));
        QVERIFY(DesktopTools::xdotool({ "key", key }).ok());
        QVERIFY2(m_target->waitForLineText(lineText), qPrintable(m_target->lineText()));
        QVERIFY2(m_target->waitForEditText(editText), qPrintable(m_target->editText()));
    }

    // The word stays as typed: it cannot be reached from the next field, and nothing there is erased.
    void tabThatMovesTheFocusLeavesTheWord()
    {
        m_target.emplace(Toolkit::Gtk);
        QVERIFY2(m_target->start(Field::LineEdit), qPrintable(m_target->error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", "hello sig" }).ok());
        QVERIFY(m_target->waitForLineText("hello sig"));
        QVERIFY(DesktopTools::xdotool({ "key", "Tab" }).ok());
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", "next" }).ok());
        QVERIFY2(m_target->waitForEditText("next"), qPrintable(m_target->editText()));
        // Nothing can show that the engine is done with a word it leaves alone, so give it time to act.
        QTest::qWait(1000);
        QCOMPARE(m_target->lineText(), QString("hello sig"));
        QCOMPARE(m_target->editText(), QString("next"));
    }

    // Typed fast behind an expansion, the word, the Tab and the keys after it arrive while that expansion
    // is being pasted, so the word still waits for its replacement when the Tab has moved the focus:
    // the keys went to the next field, which must be left alone, whether the word was replaced or not.
    // On a busy machine the Tab may come while the first word still waits too, and both stay as typed.
    void tabTypedBehindAWaitingWordLeavesTheNextFieldAlone()
    {
        for (int run = 0; run < 3; ++run) {
            m_target.emplace(Toolkit::Gtk);
            QVERIFY2(m_target->start(Field::LineEdit), qPrintable(m_target->error()));
            QVERIFY(DesktopTools::xdotool({ "type", "--delay", "2", "hello brb sig \tnext" }).ok());
            QVERIFY2(m_target->waitForEditText("next"), qPrintable(m_target->editText()));
            QTest::qWait(1000); // as above
            QCOMPARE(m_target->editText(), QString("next"));
            const QString line = m_target->lineText();
            const QStringList lines { "hello be right back sig ", "hello be right back Best regards",
                "hello brb sig " };
            QVERIFY2(lines.contains(line), qPrintable(line));
        }
    }
};

TALLOWFEN_E2E_MAIN(ReturnTabE2ETest)
#include "tst_returntab_e2e.moc"
