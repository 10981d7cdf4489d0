#pragma once

#include <QObject>
#include <memory>

class ShortcutTreeNode;

// The desktop's "Add Selection to Shortcuts" (`tallowfen --add-selection`):
// the text last selected in any X program becomes the expansion of a new
// shortcut without an abbreviation. It is read as the program offers it to
// others (X's PRIMARY selection), styled when it comes as HTML, so nothing is
// copied and the clipboard stays as it was.
class ServiceProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *NoSelectionLog = "No shortcut was made of the selected text: %s";

    explicit ServiceProvider(QObject *parent = nullptr);

    // Reads the selection without waiting for its holder; shortcutCreated() follows once it has come.
    // A holder that does not answer in time gives a log line and no shortcut.
    void addToExpansions();

signals:
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);
};
