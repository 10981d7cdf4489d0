/*
 * Makes a shortcut of the primary selection. addToExpansions asks the platform for the selection's
 * styled or plain text and returns at once. The callback, bound to this object, either logs the
 * read's error or emits shortcutCreated with an empty abbreviation.
 */
#include "ServiceProvider.h"

#include "foundation/Logging.h"
#include "model/ShortcutTreeNode.h"
#include "platform/PrimarySelection.h"

ServiceProvider::ServiceProvider(QObject *parent)
    : QObject(parent)
{ }

void ServiceProvider::addToExpansions()
{
    Platform::get<PrimarySelection>().readContents(
        PlainOrStyledText::ContentTypes, this, [this](const Pasteboard::Read &read) {
            // A failed read ends here, so a missing or unanswered selection makes no shortcut.
            if (!read.ok()) {
                qCWarning(lcUi, NoSelectionLog, qPrintable(read.error));
                return;
            }
            // Without any text the shortcut still comes, its expansion empty and plain.
            const PlainOrStyledText expansion
                = PlainOrStyledText::fromContents(read.contents).value_or(PlainOrStyledText(QString()));
            emit shortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), expansion));
        });
}
