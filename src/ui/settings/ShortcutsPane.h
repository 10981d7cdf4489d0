#pragma once

#include "ui/settings/FeaturePane.h"

class QPushButton;

// The Shortcuts pane: the shortcuts switch, what the snippet menus' titles
// show, and the shortcut files: other programs' snippet files imported as new
// groups, and the whole tree exported to a library file and imported back.
class ShortcutsPane : public FeaturePane
{
    Q_OBJECT

public:
    static inline const QString ImportSnippetsTitle = QStringLiteral("Import Snippets");
    static inline const QString ImportSnippetsPrompt = QStringLiteral("Select");
    static inline const QString ExportLibraryTitle = QStringLiteral("Export Library");
    static inline const QString ImportLibraryTitle = QStringLiteral("Import Library");

    explicit ShortcutsPane(FeatureSwitches &switches, QWidget *parent = nullptr);

    // An open panel for another program's snippet file; the one chosen becomes a new group at the end.
    void importPath();
    // A save panel; the whole tree is written to the file named there.
    void createBackUpWithPath();
    // An open panel for a library file, whose groups replace the whole tree.
    void restoreBackUpFromPath();

signals:
    // The chosen library file was refused, for the reason given; the tree stayed as it was.
    void libraryRefused(const QString &path, const QString &reason);

private:
    QPushButton *fileButton(const QString &objectName, const QString &title, void (ShortcutsPane::*action)());
};
