#include "NewShortcutFromClipboard.h"

#include "ui/shortcuts/ShortcutsTabPage.h"
#include "foundation/StyledTextDocument.h"
#include "model/ShortcutTreeNode.h"
#include "platform/Pasteboard.h"

#include <QLineEdit>
#include <QTextDocument>
#include <QTimer>

namespace {

// Styled text when the clipboard offers HTML, else its plain text; none when it holds no text.
std::optional<PlainOrStyledText> expansionOf(const PasteboardContents &contents)
{
    if (contents.contains(PasteboardContents::HtmlType)) {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(contents.data(PasteboardContents::HtmlType)));
        return StyledTextDocument::read(document, StyledTextDocument::PictureSources::EmbeddedOrLocalFiles);
    }
    for (const QString &type : { PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType }) {
        if (contents.contains(type))
            return QString::fromUtf8(contents.data(type));
    }
    return std::nullopt;
}

} // namespace

NewShortcutFromClipboard::NewShortcutFromClipboard(ShortcutsTabPage &page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{ }

void NewShortcutFromClipboard::openAndAddFromClipboard()
{
    emit shortcutsTabRequested();
    QTimer::singleShot(PasteFromClipboardDelayMs, this, &NewShortcutFromClipboard::pasteFromClipboard);
}

void NewShortcutFromClipboard::pasteFromClipboard()
{
    const QStringList types = { PasteboardContents::HtmlType, PasteboardContents::PlainTextUtf8Type,
        PasteboardContents::PlainTextType };
    Platform::get<Pasteboard>().read(types, this, [this](const Pasteboard::Read &read) {
        const std::optional<PlainOrStyledText> expansion = expansionOf(read.contents);
        if (expansion && !expansion->isEmpty())
            m_page.insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), expansion));
        m_page.replaceTextField()->setFocus();
    });
}
