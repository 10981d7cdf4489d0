#pragma once

#include <QObject>

class ShortcutsTabPage;

// Makes a new shortcut of what the clipboard holds, for the hot key that copies the selection first: the
// Shortcuts tab comes up, and a moment later the clipboard's styled or plain text becomes the expansion of
// a new shortcut without an abbreviation, whose field then takes the focus.
class NewShortcutFromClipboard : public QObject
{
    Q_OBJECT

public:
    // How long the new shortcut waits for the window to come up.
    static constexpr int PasteFromClipboardDelayMs = 400;

    explicit NewShortcutFromClipboard(ShortcutsTabPage &page, QObject *parent = nullptr);

    // Asks for the Shortcuts tab and, a moment later, makes a shortcut of the clipboard.
    void openAndAddFromClipboard();

signals:
    void shortcutsTabRequested();

private:
    void pasteFromClipboard();

    ShortcutsTabPage &m_page;
};
