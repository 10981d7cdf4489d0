#pragma once

#include <QDialog>

class QLineEdit;
class QTextEdit;
class TextViewWithPlaceHolder;

// The modeless "Links" window: the selected text of an editor and an address; Done puts the text back into
// the editor as a link to that address, in place of its selection. The window stays open after Done.
class LinkController : public QDialog
{
    Q_OBJECT

public:
    static inline const QString WindowTitle = QStringLiteral("Links");
    static inline const QString SecureScheme = QStringLiteral("https://");
    static inline const QString PlainScheme = QStringLiteral("http://");

    explicit LinkController(TextViewWithPlaceHolder *delegate);

    // Takes a copy of the editor's styled text in the range; an empty range empties the window, so Done
    // inserts nothing that was chosen before.
    void showPanelWithText(int start, int length);
    // Inserts the linked text; the window stays open.
    void done();
    using QDialog::done;

    // The address as typed, with "http://" in front unless it starts with a web scheme.
    static QString addressWithScheme(const QString &typed);

private:
    TextViewWithPlaceHolder *m_delegate;
    QLineEdit *m_url;
    QTextEdit *m_text;
};
