/*
 * A modeless window, child of an editor, that turns a stretch of the editor's text into a link.
 * The editor calls showPanelWithText to copy the styled range into the window's text box. Done
 * builds a hyperlink from the box's styled text and the typed address with a web scheme added, and
 * hands it to the editor's insertStyledText.
 */
#include "LinkController.h"

#include "foundation/Hyperlink.h"
#include "foundation/StyledText.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>

LinkController::LinkController(TextViewWithPlaceHolder *delegate)
    : QDialog(delegate)
    , m_delegate(delegate)
    , m_url(new QLineEdit)
    , m_text(new QTextEdit)
{
    setObjectName(QStringLiteral("linkController"));
    setWindowTitle(WindowTitle);
    setModal(false);
    m_url->setObjectName(QStringLiteral("url"));
    m_text->setObjectName(QStringLiteral("text"));
    m_url->setAccessibleName(tr("Address"));
    m_text->setAccessibleName(tr("Linked text"));
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("&Address:"), m_url);
    layout->addRow(tr("&Text:"), m_text);
    auto *buttons = new QDialogButtonBox;
    QPushButton *doneButton = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setAccessibleName(tr("Done"));
    doneButton->setDefault(true);
    // Done inserts and leaves the window open for the next link.
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    layout->addRow(buttons);
}

void LinkController::showPanelWithText(int start, int length)
{
    m_text->clear();
    // Returning after the clear leaves the box empty, which done() treats as nothing to insert.
    if (length <= 0)
        return;
    QTextCursor range(m_delegate->document());
    range.setPosition(start);
    // The anchor stays at start while the cursor moves to start plus length: start 4 and length 3
    // select positions 4 to 7.
    range.setPosition(start + length, QTextCursor::KeepAnchor);
    m_text->textCursor().insertFragment(range.selection());
}

QString LinkController::addressWithScheme(const QString &typed)
{
    if (typed.startsWith(PlainScheme) || typed.startsWith(SecureScheme))
        return typed;
    return PlainScheme + typed;
}

void LinkController::done()
{
    if (m_text->document()->isEmpty())
        return;
    const StyledText text = StyledText::fromDocument(*m_text->document());
    m_delegate->insertStyledText(
        Hyperlink::hyperlinkFromString(QVariant::fromValue(text), addressWithScheme(m_url->text())));
}
