#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The window in which the user writes a suggestion or a bug report: the
// message, the crash report to attach, Send, a busy indicator and a status
// line, and links to the support page and to the download page. It holds
// the controls; SuggestionMail gives them their behaviour. Escape closes it.
class SuggestionWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Suggestions");

    explicit SuggestionWindow(QWidget *parent = nullptr);

    QPlainTextEdit *suggestionTextBox() const { return m_suggestionTextBox; }
    QPushButton *attachButton() const { return m_attachButton; }
    // The path of the crash report to attach.
    QLineEdit *attchedBugReport() const { return m_attchedBugReport; }
    QPushButton *sendButton() const { return m_sendButton; }
    // Shown, busy, while the mail program is being handed the message.
    QProgressBar *emailProgressIndicator() const { return m_emailProgressIndicator; }
    QLabel *emailErrorMessage() const { return m_emailErrorMessage; }
    QPushButton *supportButton() const { return m_supportButton; }
    QPushButton *updatesButton() const { return m_updatesButton; }

private:
    void addAttachRow(QHBoxLayout *layout);
    void addSendRow(QHBoxLayout *layout);
    void addLinkRow(QHBoxLayout *layout);

    QPlainTextEdit *m_suggestionTextBox = nullptr;
    QPushButton *m_attachButton = nullptr;
    QLineEdit *m_attchedBugReport = nullptr;
    QPushButton *m_sendButton = nullptr;
    QProgressBar *m_emailProgressIndicator = nullptr;
    QLabel *m_emailErrorMessage = nullptr;
    QPushButton *m_supportButton = nullptr;
    QPushButton *m_updatesButton = nullptr;
};
