/*
 * Tests SuggestionMail, which builds a mail from the user's message and a block of machine facts,
 * together with its SuggestionWindow, over the mail composer, file panels and workspace that
 * AppFakes provides. init makes a new AppFakes before each test and cleanup drops it, so recorded
 * mails, panels and opened URLs never carry over. facts and infoText are a matched pair: the text
 * is what GetMachineAndAppInfo must give for those facts, and it ends every sent body. Most tests
 * show the window and fill in the message through typeMessage, then press buttons and read what
 * the fakes recorded.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "platform/fake/FakeFilePanels.h"
#include "platform/fake/FakeMailComposer.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/settings/GeneralPane.h"
#include "ui/shell/CrashLog.h"
#include "ui/shell/SuggestionMail.h"
#include "ui/shell/SuggestionWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

// Registered so MailComposer::Result can be a column type in QTest data tables.
Q_DECLARE_METATYPE(MailComposer::Result)

// The suggestion window over the fake mail composer and file panels.
class SuggestionMailTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    // physicalMemory is 16ull << 30 = 17179869184 bytes, exactly 16 GiB, which infoText shows as
    // 16.
    static MachineFacts facts()
    {
        MachineFacts facts;
        facts.productVersion = "12";
        facts.processName = "tallowfen";
        facts.applicationVersion = "2.4.1";
        facts.processId = 4242;
        facts.processGuid = "0C5E7F3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
        facts.osVersion = "linux 6.1.0-18-amd64";
        facts.processorCount = 8;
        facts.activeProcessors = 6;
        facts.physicalMemory = 16ull << 30;
        return facts;
    }

    // A function-local static, built once. It opens with two newlines and a rule of 54 '#', then
    // lists the facts in fixed order. The last line has no trailing newline, so a body ending with
    // this block ends on the RAM line.
    static const QString &infoText()
    {
        static const QString text = "\n\n" + QString(54, '#')
            + "\nApplication and Machine Information\n\n"
              "Operating System Version: 12\n"
              "Process Name: tallowfen\n"
              "Application Version: 2.4.1\n"
              "Process Id: 4242\n"
              "Process GUID: 0C5E7F3A-1B2C-4D5E-8F90-A1B2C3D4E5F6\n"
              "OS Version: linux 6.1.0-18-amd64\n"
              "Processor Count: 8\n"
              "Active Processors: 6\n"
              "Total RAM (GBs): 16";
        return text;
    }

    // The text is set through the window's own text box, the path that the draft test relies on to
    // reach the disk.
    static void typeMessage(SuggestionMail &mail, const QString &text)
    {
        mail.showWindow();
        mail.window()->suggestionTextBox()->setPlainText(text);
    }

    // Busy only when both hold: the progress indicator is shown and Send is disabled; either alone
    // gives false.
    static bool busy(const SuggestionWindow &window)
    {
        return !window.emailProgressIndicator()->isHidden() && !window.sendButton()->isEnabled();
    }

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void theInformationTextTellsTheFactsInOrder()
    {
        SuggestionMail mail(facts());
        QCOMPARE(mail.GetMachineAndAppInfo(), infoText());
        // Memory is counted in whole GiB, rounded down.
        MachineFacts less = facts();
        // One byte less is 17179869183 bytes, 15.99… GiB, which must show as 15.
        less.physicalMemory = (16ull << 30) - 1;
        QVERIFY(SuggestionMail(less).GetMachineAndAppInfo().endsWith("\nTotal RAM (GBs): 15"));
    }

    // One click hands exactly one message to the composer. The body is a '#' rule, a heading, the
    // message as typed (with '&', a newline and a non-ASCII letter kept), then the info block. The
    // attachment is empty when nothing was picked, and the status reads "Please wait..." because
    // the composer has not answered yet.
    void sendHandsTheMessageToTheMailProgram()
    {
        SuggestionMail mail(facts());
        typeMessage(mail, "The clips list & the menu?\nÉtrange.");
        QTest::mouseClick(mail.window()->sendButton(), Qt::LeftButton);
        QCOMPARE(m_fakes->mail->composed().size(), 1);
        const MailMessage sent = m_fakes->mail->composed().first();
        QCOMPARE(sent.recipient, SuggestionMail::recipient());
        QCOMPARE(sent.recipient, QString("support@brindlecove.com"));
        QCOMPARE(sent.subject, QString("Bug Report/Suggestions"));
        QCOMPARE(sent.body,
            "\n\n" + QString(54, '#') + "\nMessage by the User\n\nThe clips list & the menu?\nÉtrange."
                + infoText());
        QCOMPARE(sent.attachment, QString());
        QCOMPARE(mail.window()->emailErrorMessage()->text(), QString("Please wait..."));
    }

    void thePickerDecidesTheAttachment_data()
    {
        // Three rows: picker never opened, opened and cancelled with an empty answer, and a file
        // chosen.
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("answer"); // empty: Cancel
        QTest::newRow("never used") << false << QString();
        QTest::newRow("cancelled") << true << QString();
        QTest::newRow("a file") << true << "/home/ann/.local/share/tallowfen/crash.log";
    }

    // The picker must be a file panel with no type filter that opens in the folder of
    // CrashLog::path. crashReportfileName tells "never picked" (nullopt) apart from "picked and
    // cancelled" (an empty string), while the label and the attachment are empty in both.
    void thePickerDecidesTheAttachment()
    {
        QFETCH(bool, picked);
        QFETCH(QString, answer);
        SuggestionMail mail(facts());
        typeMessage(mail, "It stopped.");
        if (picked) {
            QTest::mouseClick(mail.window()->attachButton(), Qt::LeftButton);
            QCOMPARE(m_fakes->panels->shown().size(), 1);
            const FakeFilePanels::Shown panel = m_fakes->panels->shown().first();
            QCOMPARE(panel.kind, FakeFilePanels::Kind::File);
            QCOMPARE(panel.title, QString("Attach Crash Report"));
            QVERIFY(panel.allowedTypes.isEmpty());
            QCOMPARE(panel.directory, QFileInfo(CrashLog::path()).path());
            QVERIFY(m_fakes->panels->answer(answer));
        }
        QCOMPARE(mail.crashReportfileName(), picked ? std::optional(answer) : std::nullopt);
        QCOMPARE(mail.window()->attchedBugReport()->text(), answer);
        QTest::mouseClick(mail.window()->sendButton(), Qt::LeftButton);
        QCOMPARE(m_fakes->mail->composed().last().attachment, answer);
    }

    void theStatusLineTellsHowTheHandOverEnded_data()
    {
        // Failed covers a failure and a time-out alike; in the ReadyWithoutAttachment row the
        // status names the picked path, so the user can attach it by hand.
        QTest::addColumn<MailComposer::Result>("result");
        QTest::addColumn<QString>("status");
        QTest::newRow("the mail program has it")
            << MailComposer::Result::Ready << "The message is ready in your mail program.";
        QTest::newRow("a failure or a time-out")
            << MailComposer::Result::Failed << "WARNING: Could not send the message.";
        QTest::newRow("no way to attach")
            << MailComposer::Result::ReadyWithoutAttachment
            << "The message is ready in your mail program. Please attach /tmp/crash.log to it yourself.";
    }

    void theStatusLineTellsHowTheHandOverEnded()
    {
        QFETCH(MailComposer::Result, result);
        QFETCH(QString, status);
        SuggestionMail mail(facts());
        typeMessage(mail, "Hello");
        // AddCrashReport opens the picker, answered with /tmp/crash.log, so that path appears in
        // the third row's status.
        mail.AddCrashReport();
        QVERIFY(m_fakes->panels->answer("/tmp/crash.log"));
        const SuggestionWindow &window = *mail.window();
        QVERIFY(window.emailProgressIndicator()->isHidden());
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        // The first click makes the window busy until the composer answers.
        QVERIFY(busy(window));
        // A second click while the first is handed over makes no second mail.
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        // Called directly as well, so the guard against a second mail must not rest on the
        // disabled button alone; composed() still holds one mail after both attempts.
        mail.SendSuggestEmail();
        QCOMPARE(m_fakes->mail->composed().size(), 1);
        // Answering the composer ends the hand-over: the status line takes the row's text and the
        // window is no longer busy.
        QVERIFY(m_fakes->mail->answer(result));
        QCOMPARE(window.emailErrorMessage()->text(), status);
        QVERIFY(!busy(window));
        QVERIFY(window.emailProgressIndicator()->isHidden());
        // The message stays, and can be sent again.
        QCOMPARE(window.suggestionTextBox()->toPlainText(), QString("Hello"));
        // The kept text is sent again as a second mail.
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
        QCOMPARE(m_fakes->mail->composed().size(), 2);
    }

    // What the user writes reaches the disk and is there at the next start.
    void theMessageBeingWrittenIsKept()
    {
        {
            SuggestionMail mail(facts());
            typeMessage(mail, "Half a thought");
            // QTRY_VERIFY polls, so the draft may be written some time after the text changes.
            QTRY_VERIFY(QFileInfo::exists(SuggestionMail::draftPath()));
            QFile draft(SuggestionMail::draftPath());
            QVERIFY(draft.open(QIODevice::ReadOnly));
            QCOMPARE(draft.readAll(), QByteArray("Half a thought"));
            // No event loop runs between this edit and the end of the scope, so the later instance
            // sees it only if the edit is saved at once or when mail is destroyed.
            mail.window()->suggestionTextBox()->setPlainText("Half a thought, finished");
        }
        SuggestionMail later(facts());
        // The kept draft appears in the box once the new window is shown.
        later.showWindow();
        QCOMPARE(later.window()->suggestionTextBox()->toPlainText(), QString("Half a thought, finished"));
    }

    void theLinksOpenTheirPages()
    {
        SuggestionMail mail(facts());
        mail.showWindow();
        // The support page and then the download page are expected in click order in openedUrls.
        QTest::mouseClick(mail.window()->supportButton(), Qt::LeftButton);
        QTest::mouseClick(mail.window()->updatesButton(), Qt::LeftButton);
        QCOMPARE(m_fakes->workspace->openedUrls(),
            QList<QUrl>({ QUrl("http://www.brindlecove.com/about/contact/tech-support"),
                GeneralPane::DownloadPage }));
    }

    // Every control has a name for screen readers and is reached with Tab from the message.
    void theWindowIsReachedFromTheKeyboard()
    {
        SuggestionMail mail(facts());
        mail.showWindow();
        SuggestionWindow *window = mail.window();
        QCOMPARE(window->windowTitle(), QString("Suggestions"));
        // Waiting for activation is needed because focusWidget gives no widget until the window is
        // active; the message box must hold focus first.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), window->suggestionTextBox());
        QList<QWidget *> reached;
        // Five Tab presses, each sent to whichever widget holds focus at that moment. The expected
        // order skips the progress indicator and the status line.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QCOMPARE(reached,
            QList<QWidget *>({ window->attachButton(), window->attchedBugReport(), window->sendButton(),
                window->supportButton(), window->updatesButton() }));
        // All eight controls need an accessible name, the ones Tab skips included; the object name
        // is printed when one lacks it.
        for (QWidget *control : QList<QWidget *> { window->suggestionTextBox(), window->attachButton(),
                 window->attchedBugReport(), window->sendButton(), window->emailProgressIndicator(),
                 window->emailErrorMessage(), window->supportButton(), window->updatesButton() })
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        QCOMPARE(window->suggestionTextBox()->accessibleName(), QString("Message"));
        // Escape must hide the window.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }
};

TALLOWFEN_TEST_MAIN(SuggestionMailTest)
#include "tst_suggestionmail.moc"
