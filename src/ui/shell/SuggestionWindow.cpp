/*
 * Builds the suggestion window's controls in four rows below a labelled message box: the attach
 * button with a read-only path field, Send with a hidden busy bar, a word-wrapped status label,
 * and the two link buttons. Each control gets an object name and an accessible name. Controls made
 * without a parent are adopted by the window through the layout set on it, so the window owns them
 * all.
 */
#include "SuggestionWindow.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The object name lets the button be found with findChild. The accessible name is the label text
// without its "&" mnemonic marker.
QPushButton *makeButton(const QString &text, const QString &objectName, const QString &accessibleName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    return button;
}

QHBoxLayout *addRow(QVBoxLayout *column)
{
    // The row is added before it is filled. The column's layout becomes its parent, so the row is
    // owned from the start.
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    return row;
}

} // namespace

SuggestionWindow::SuggestionWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("suggestionWindow"));
    setWindowTitle(Title);
    setAccessibleName(Title);
    auto *layout = new QVBoxLayout(this);
    // The "&" makes Alt+Y a mnemonic; the buddy set below sends that key to the message box.
    auto *prompt = new QLabel(tr("&Your suggestion or the bug you met:"));
    m_suggestionTextBox = new QPlainTextEdit;
    m_suggestionTextBox->setObjectName(QStringLiteral("SuggestionTextBox"));
    m_suggestionTextBox->setAccessibleName(tr("Message"));
    // Tab moves on to the buttons, so the whole window is reached from the keyboard.
    m_suggestionTextBox->setTabChangesFocus(true);
    prompt->setBuddy(m_suggestionTextBox);
    layout->addWidget(prompt);
    // The stretch factor of 1 gives the message box all the height the other rows do not need.
    layout->addWidget(m_suggestionTextBox, 1);
    addAttachRow(addRow(layout));
    addSendRow(addRow(layout));
    m_emailErrorMessage = new QLabel;
    m_emailErrorMessage->setObjectName(QStringLiteral("EmailErrorMessage"));
    m_emailErrorMessage->setAccessibleName(tr("Status"));
    m_emailErrorMessage->setWordWrap(true);
    // The status can be selected with the mouse, so an error can be copied but not edited.
    m_emailErrorMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_emailErrorMessage);
    addLinkRow(addRow(layout));
    // Escape, or the platform's cancel key, closes the window rather than destroying it, so the
    // text stays for the next show.
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
    resize(480, 360);
}

void SuggestionWindow::addAttachRow(QHBoxLayout *layout)
{
    m_attachButton = makeButton(
        tr("&Attach Crash Report..."), QStringLiteral("attachCrashReportButton"), tr("Attach Crash Report"));
    // Read-only, because the path is set only by the picker.
    m_attchedBugReport = new QLineEdit;
    m_attchedBugReport->setObjectName(QStringLiteral("AttchedBugReport"));
    m_attchedBugReport->setAccessibleName(tr("Attached crash report"));
    m_attchedBugReport->setReadOnly(true);
    layout->addWidget(m_attachButton);
    layout->addWidget(m_attchedBugReport, 1);
}

void SuggestionWindow::addSendRow(QHBoxLayout *layout)
{
    m_emailProgressIndicator = new QProgressBar;
    m_emailProgressIndicator->setObjectName(QStringLiteral("EmailProgressIndicator"));
    m_emailProgressIndicator->setAccessibleName(tr("Handing the message over"));
    // No end is known: the bar shows that something goes on.
    m_emailProgressIndicator->setRange(0, 0);
    m_emailProgressIndicator->setTextVisible(false);
    m_emailProgressIndicator->setMaximumWidth(120);
    // The bar stays hidden until a send begins.
    m_emailProgressIndicator->hide();
    m_sendButton = makeButton(tr("&Send"), QStringLiteral("sendButton"), tr("Send"));
    // As the default button, Send is the button that Enter presses when the focus is on another
    // button.
    m_sendButton->setDefault(true);
    // The stretch pushes the busy bar and Send to the right edge; in the link row, the stretch
    // after the buttons keeps them at the left.
    layout->addStretch();
    layout->addWidget(m_emailProgressIndicator);
    layout->addWidget(m_sendButton);
}

void SuggestionWindow::addLinkRow(QHBoxLayout *layout)
{
    m_supportButton = makeButton(
        tr("Technical Support &Page"), QStringLiteral("supportPageButton"), tr("Technical Support Page"));
    m_updatesButton = makeButton(
        tr("Check for &Updates"), QStringLiteral("checkForUpdatesButton"), tr("Check for Updates"));
    layout->addWidget(m_supportButton);
    layout->addWidget(m_updatesButton);
    layout->addStretch();
}
