/*
 * Collects the user's message and the machine facts into a mail and gives it to the platform's
 * mail composer without waiting. The window is made on first show, loaded from a draft file, and
 * wired to this object's slots. Each edit restarts a single-shot timer, and the draft is written
 * when the timer fires or when this object is destroyed with a save still pending. While the
 * composer works, setBusy shows the indicator and disables Send, and showResult turns the
 * composer's result into the status line.
 */
#include "SuggestionMail.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "platform/FilePanels.h"
#include "platform/Workspace.h"
#include "ui/settings/GeneralPane.h"
#include "ui/shell/CrashLog.h"
#include "ui/shell/SuggestionWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#ifndef TALLOWFEN_SUPPORT_ADDRESS
// The support address used when the build defines none.
#define TALLOWFEN_SUPPORT_ADDRESS "support@brindlecove.com"
#endif

namespace {

// The 54-character line of "#" that separates each section of the mail.
const QString Rule = QString(54, QLatin1Char('#'));

void openPage(const QUrl &page)
{
    // A failed open only logs; the user sees no message.
    if (!Platform::get<Workspace>().openUrl(page))
        qCWarning(lcUi) << "No program opened" << page.toString();
}

} // namespace

SuggestionMail::SuggestionMail(const MachineFacts &facts, QObject *parent)
    : QObject(parent)
    , m_facts(facts)
    , m_draftTimer(new QTimer(this))
{
    // Single-shot and restarted on each text change, so the draft is written once typing has
    // paused for the delay.
    m_draftTimer->setSingleShot(true);
    m_draftTimer->setInterval(DraftSaveDelayMs);
    connect(m_draftTimer, &QTimer::timeout, this, &SuggestionMail::saveDraft);
}

SuggestionMail::~SuggestionMail()
{
    // A pending save is done now, so edits made within the last delay are not lost when the object
    // goes.
    if (m_draftTimer->isActive())
        saveDraft();
}

QString SuggestionMail::recipient()
{
    return QStringLiteral(TALLOWFEN_SUPPORT_ADDRESS);
}

QString SuggestionMail::draftPath()
{
    return AppFolders::applicationSupport() + DraftFileName;
}

void SuggestionMail::showWindow()
{
    if (!m_window)
        makeWindow();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->suggestionTextBox()->setFocus();
}

void SuggestionMail::makeWindow()
{
    m_window = std::make_unique<SuggestionWindow>();
    QFile draft(draftPath());
    // The draft is loaded before textChanged is connected, so filling the box does not schedule a
    // needless save. A missing draft leaves the box empty.
    if (draft.open(QIODevice::ReadOnly))
        m_window->suggestionTextBox()->setPlainText(QString::fromUtf8(draft.readAll()));
    connect(m_window->suggestionTextBox(), &QPlainTextEdit::textChanged, m_draftTimer,
        qOverload<>(&QTimer::start));
    connect(m_window->attachButton(), &QPushButton::clicked, this, &SuggestionMail::AddCrashReport);
    connect(m_window->sendButton(), &QPushButton::clicked, this, &SuggestionMail::SendSuggestEmail);
    connect(m_window->supportButton(), &QPushButton::clicked, this, &SuggestionMail::OpenSuggestionWindow);
    connect(m_window->updatesButton(), &QPushButton::clicked, this, &SuggestionMail::CheckForUpdates);
}

void SuggestionMail::saveDraft()
{
    // Stops the timer so that a direct call, such as the one from the destructor, does not run
    // again later.
    m_draftTimer->stop();
    if (!m_window)
        return;
    const QByteArray text = m_window->suggestionTextBox()->toPlainText().toUtf8();
    QDir().mkpath(QFileInfo(draftPath()).path());
    QSaveFile file(draftPath());
    // QSaveFile writes to a temporary file and replaces the draft only on commit, so a failed
    // write leaves the old draft whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        qCWarning(lcUi) << "Cannot keep the suggestion being written in" << draftPath() << file.errorString();
}

QString SuggestionMail::GetMachineAndAppInfo() const
{
    const QStringList lines {
        QStringLiteral("Operating System Version: ") + m_facts.productVersion,
        QStringLiteral("Process Name: ") + m_facts.processName,
        QStringLiteral("Application Version: ") + m_facts.applicationVersion,
        QStringLiteral("Process Id: ") + QString::number(m_facts.processId),
        QStringLiteral("Process GUID: ") + m_facts.processGuid,
        QStringLiteral("OS Version: ") + m_facts.osVersion,
        QStringLiteral("Processor Count: ") + QString::number(m_facts.processorCount),
        QStringLiteral("Active Processors: ") + QString::number(m_facts.activeProcessors),
        QStringLiteral("Total RAM (GBs): ") + QString::number(m_facts.physicalMemory >> 30),
    };
    // The facts block starts with two blank lines and the rule. Memory is shifted by 30 bits into
    // whole gibibytes, rounded down: 17179869184 bytes gives 16, and anything under one gibibyte
    // gives 0.
    return QStringLiteral("\n\n") + Rule + QStringLiteral("\nApplication and Machine Information\n\n")
        + lines.join(QLatin1Char('\n'));
}

QString SuggestionMail::mailBody(const QString &message) const
{
    // The user's message follows its own rule and heading, and the facts block ends the mail.
    return QStringLiteral("\n\n") + Rule + QStringLiteral("\nMessage by the User\n\n") + message
        + GetMachineAndAppInfo();
}

void SuggestionMail::SendSuggestEmail()
{
    // A disabled Send means a handover is under way. Returning here keeps a second trigger from
    // making a second mail.
    if (!m_window || !m_window->sendButton()->isEnabled())
        return;
    setBusy(true);
    m_window->emailErrorMessage()->setText(WaitText);
    // Without a chosen crash report, the attachment path is empty.
    const MailMessage message { recipient(), Subject, mailBody(m_window->suggestionTextBox()->toPlainText()),
        m_crashReportfileName.value_or(QString()) };
    Platform::get<MailComposer>().compose(
        message, this, [this](MailComposer::Result result) { showResult(result); });
}

void SuggestionMail::showResult(MailComposer::Result result)
{
    setBusy(false);
    QString text = FailedText;
    // Any result other than the two ready ones shows the failure text. The attach-by-hand text
    // names the report the composer could not attach.
    if (result == MailComposer::Result::Ready)
        text = ReadyText;
    else if (result == MailComposer::Result::ReadyWithoutAttachment)
        text = AttachByHandText.arg(m_crashReportfileName.value_or(QString()));
    m_window->emailErrorMessage()->setText(text);
}

// Send is refused while a message is being handed over, so one click makes one mail.
void SuggestionMail::setBusy(bool busy)
{
    m_window->emailProgressIndicator()->setVisible(busy);
    m_window->sendButton()->setEnabled(!busy);
}

void SuggestionMail::AddCrashReport()
{
    // The path is cleared before the picker opens, so a picker that ends without a path leaves it
    // empty rather than absent.
    m_crashReportfileName = QString();
    const QPointer<SuggestionMail> self(this);
    Platform::get<FilePanels>().chooseFile(
        { CrashReportPanelTitle, {}, {}, QFileInfo(CrashLog::path()).path() }, [self](const QString &path) {
            if (!self)
                return;
            self->m_crashReportfileName = path;
            if (self->m_window)
                self->m_window->attchedBugReport()->setText(path);
        });
}

void SuggestionMail::OpenSuggestionWindow()
{
    openPage(TechSupportPage);
}

void SuggestionMail::CheckForUpdates()
{
    openPage(GeneralPane::DownloadPage);
}
