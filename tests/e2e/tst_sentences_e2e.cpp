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

namespace {

namespace S = ShortcutSamples;

// The user's clipboard, which is also the newest clip.
const QByteArray Clip = "(clip) ";
// Three abbreviations, a clip code and a script name. At the faster speeds the
// words after the script's name are typed, and replaced, while it runs: its
// output still goes where its name was.
const QString Typed = QStringLiteral("ty all, sx brb then ;0 omw and now");
const QString Expected = QStringLiteral("thank you all, hello be right back then (clip) on my way and now");
constexpr int RunsPerSpeed = 20;

void writeUserFiles()
{
    QVERIFY(UserFiles::writeShortcutFile(S::group(0, {},
        { S::shortcut("brb", QString("be right back"), true), S::shortcut("ty", QString("thank you"), true),
            S::shortcut("omw", QString("on my way"), true) })));
    UserFiles::writeShellScripts({ { "sx", "printf 'hello '" } });
    QVERIFY(UserFiles::switchOnNotesAndScripts());
}

} // namespace

// A sentence typed as a person would, with xdotool at speeds from 2 to 100 ms
// a key, into fields of toolkits other than Qt: what it shows is exactly what
// the person meant. Each row types the sentence twenty times into the same
// field, emptied in between; every run that comes out wrong is reported.
class SentencesE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;

private slots:
    void initTestCase()
    {
        writeUserFiles();
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        QVERIFY2(DesktopTools::waitFor(
                     [&] { return m_tallowfen.log().contains(ZimroAppDelegate::EngineRunningLog); }),
            qPrintable(m_tallowfen.log()));
        QVERIFY(DesktopTools::writeClipboard(Clip).ok());
        QVERIFY2(DesktopTools::waitFor([] { return ClipHistory::textsOnDisk().value(0) == Clip; }),
            qPrintable(ClipHistory::textsOnDisk().value(0)));
    }

    void cleanupTestCase()
    {
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error() + m_tallowfen.log()));
        StorageRegistry::resetForTesting();
    }

    // Fast speeds are where keys and pastes race; slow ones show the other path (the script ends long
    // before the next word). The GTK and Tk entries take every speed; the terminal, whose paste takes
    // another road, takes the racing ones, where its rows cost a fraction of the slow ones' time.
    void sentenceComesOutAsTyped_data()
    {
        using T = TargetWindow::Toolkit;
        using F = TargetWindow::Field;
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::addColumn<TargetWindow::Field>("field");
        QTest::addColumn<int>("delayMs");
        const QList<int> allSpeeds { 2, 5, 12, 40, 100 };
        const QList<int> racingSpeeds { 2, 5, 12 };
        for (const auto &[toolkit, field, speeds] :
            { std::tuple { T::Gtk, F::LineEdit, allSpeeds }, std::tuple { T::Tk, F::LineEdit, allSpeeds },
                std::tuple { T::Terminal, F::TextEdit, racingSpeeds } }) {
            for (int delayMs : speeds)
                QTest::addRow("%s %d ms", qPrintable(TargetWindow::toolkitName(toolkit)), delayMs)
                    << toolkit << field << delayMs;
        }
    }

    void sentenceComesOutAsTyped()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        QFETCH(TargetWindow::Field, field);
        QFETCH(int, delayMs);
        TargetWindow target(toolkit);
        QVERIFY2(target.start(field), qPrintable(target.error()));
        QStringList wrong;
        for (int run = 1; run <= RunsPerSpeed; ++run) {
            QVERIFY(DesktopTools::xdotool({ "type", "--delay", QString::number(delayMs), Typed }).ok());
            if (!target.waitForText(field, Expected))
                wrong << QString("run %1: \"%2\"").arg(run).arg(target.text(field));
            // The next run starts once the user's clipboard is back.
            QVERIFY(DesktopTools::waitFor([] { return DesktopTools::readClipboard().output == Clip; }));
            QVERIFY(target.clear(field));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }
};

TALLOWFEN_E2E_MAIN(SentencesE2ETest)
#include "tst_sentences_e2e.moc"
