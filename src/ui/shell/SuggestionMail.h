#pragma once

#include "platform/MailComposer.h"
#include "ui/shell/MachineFacts.h"

#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class QTimer;
class SuggestionWindow;

// Sends the user's suggestion or bug report, with the machine's facts and an
// optional crash report, through the user's own mail program (MailComposer):
// the window shows "Please wait..." and keeps Send disabled until the mail
// program has the message or has failed, and nothing waits meanwhile. The
// message being written is kept on disk, so a quit or a crash loses no more
// than its last half second.
class SuggestionMail : public QObject
{
    Q_OBJECT

public:
    static inline const QString Subject = QStringLiteral("Bug Report/Suggestions");
    static inline const QString WaitText = QStringLiteral("Please wait...");
    static inline const QString ReadyText = QStringLiteral("The message is ready in your mail program.");
    static inline const QString AttachByHandText
        = QStringLiteral("The message is ready in your mail program. Please attach %1 to it yourself.");
    static inline const QString FailedText = QStringLiteral("WARNING: Could not send the message.");
    static inline const QString CrashReportPanelTitle = QStringLiteral("Attach Crash Report");
    static inline const QUrl TechSupportPage
        = QUrl(QStringLiteral("http://www.brindlecove.com/about/contact/tech-support"));
    static inline const QString DraftFileName = QStringLiteral("SuggestionDraft.txt");
    static constexpr int DraftSaveDelayMs = 500;

    explicit SuggestionMail(const MachineFacts &facts, QObject *parent = nullptr);
    ~SuggestionMail() override;

    // Where the mails go: the build's support address.
    static QString recipient();
    static QString draftPath();

    // Shows the window, made at its first use, in front with the focus in the message.
    void showWindow();
    // Null until first shown.
    SuggestionWindow *window() const { return m_window.get(); }

    // Hands the message with the facts and the attachment to the mail program.
    void SendSuggestEmail();
    // Asks for the crash report to attach, in the folder of the crash log.
    void AddCrashReport();
    // Opens the maker's technical-support page.
    void OpenSuggestionWindow();
    // Opens the page a newer version is downloaded from.
    void CheckForUpdates();
    // The block of facts that ends every mail.
    QString GetMachineAndAppInfo() const;
    // The mail's text for the user's message.
    QString mailBody(const QString &message) const;

    // Absent until the picker is first used, then the chosen path, or empty after a cancel.
    const std::optional<QString> &crashReportfileName() const { return m_crashReportfileName; }

private:
    void makeWindow();
    void showResult(MailComposer::Result result);
    void setBusy(bool busy);
    void saveDraft();

    MachineFacts m_facts;
    std::unique_ptr<SuggestionWindow> m_window;
    std::optional<QString> m_crashReportfileName;
    QTimer *m_draftTimer = nullptr;
};
