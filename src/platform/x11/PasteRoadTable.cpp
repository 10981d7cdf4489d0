#include "PasteRoadTable.h"

#include <algorithm>

namespace {

using Keys = PasteRoadTable::Keys;
using namespace MacKeys;

constexpr Keys CtrlV { V, Command };
constexpr Keys CtrlC { C, Command };
constexpr Keys CtrlX { X, Command };
constexpr Keys CtrlShiftV { V, Command | Shift };
constexpr Keys CtrlShiftC { C, Command | Shift };
constexpr Keys CtrlShiftX { X, Command | Shift };

std::vector<PasteRoadTable::Entry> makeEntries()
{
    return {
        // Terminals take Ctrl+Shift+V/C/X, since Ctrl+V/C/X go to the program running in them.
        { { "gnome-terminal", "gnome-terminal-server", "lxterminal", "terminator", "mate-terminal", "sakura",
              "terminology", "konsole", "alacritty", "kitty", "st", "st-256color", "qterminal", "wezterm",
              "org.wezfurlong.wezterm" },
            CtrlShiftV, CtrlShiftC, CtrlShiftX, false },
        // These ask whether to paste a text with line breaks, which would stop the expansion at a dialog;
        // they read the text once to look for line breaks and again to paste it.
        { { "xfce4-terminal", "tilix" }, CtrlShiftV, CtrlShiftC, CtrlShiftX, true, false, false, {}, false,
            2 },
        // Stock xterm and rxvt paste only the PRIMARY selection (Shift+Insert), and Ctrl+Shift+V sends a
        // literal Ctrl+V; the text is typed. Copying keeps the chord of the common added binding.
        { { "xterm", "uxterm", "urxvt", "rxvt", "urxvt-256color" }, std::nullopt, CtrlShiftC, CtrlShiftX,
            false },
        // Stock Emacs scrolls on Ctrl+V; Ctrl+Y yanks the CLIPBOARD, Alt+W copies the region, Ctrl+W kills
        // it.
        { { "emacs" }, Keys { Y, Command }, Keys { W, Option }, Keys { W, Command }, false },
        // Browsers (Chromium's engine in Electron applications too) and office suites ask for the types
        // and the text again after their first fetch.
        { { "navigator", "firefox", "firefox-esr", "code", "code-oss" }, CtrlV, CtrlC, CtrlX, false, true },
        // Chromium's address bar drops the spaces that end a paste.
        { { "chromium", "chromium-browser", "google-chrome", "brave-browser", "microsoft-edge",
              "vivaldi-stable", "opera" },
            CtrlV, CtrlC, CtrlX, false, true, false, " " },
        // GTK 4 inserts a paste some turns of its event loop after its fetch.
        { { "gnome-text-editor", "org.gnome.texteditor" }, CtrlV, CtrlC, CtrlX, false, false, false, {},
            true },
        // LibreOffice drops the line break that ends a paste.
        { { "libreoffice", "soffice" }, CtrlV, CtrlC, CtrlX, false, true, true, "\n" },
        { {}, CtrlV, CtrlC, CtrlX, false },
    };
}

} // namespace

const std::vector<PasteRoadTable::Entry> &PasteRoadTable::entries()
{
    static const std::vector<Entry> table = makeEntries();
    return table;
}

// The instance name first: it names the program as started (xterm -name gnome-terminal is set up as one).
const PasteRoadTable::Entry &PasteRoadTable::find(const QString &instanceName, const QString &className)
{
    const std::vector<Entry> &table = entries();
    for (const QString &name : { instanceName.toLower(), className.toLower() }) {
        for (const Entry &entry : table) {
            if (!name.isEmpty()
                && std::find(entry.windowClasses.begin(), entry.windowClasses.end(), name)
                    != entry.windowClasses.end())
                return entry;
        }
    }
    return table.back();
}

PasteRoadTable::Keys PasteRoadTable::chordKeys(const Entry &entry, KeySender::Chord chord)
{
    switch (chord) {
    case KeySender::Chord::Paste:
        return entry.paste.value_or(Keys {});
    case KeySender::Chord::Copy:
        return entry.copy;
    case KeySender::Chord::Cut:
        return entry.cut;
    }
    return {};
}

KeySender::PasteRoad PasteRoadTable::road(const Entry &entry, const QString &text, bool typable)
{
    const bool severalLines = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    const bool typed = !entry.paste || (entry.typesLines && severalLines);
    if (!typed)
        return KeySender::PasteRoad::Clipboard;
    return typable ? KeySender::PasteRoad::Typed : KeySender::PasteRoad::None;
}

// Of an application that reads a paste again, which read brings the text in is not known, so it counts as
// inserting late.
KeySender::PasteHabits PasteRoadTable::habits(const Entry &entry, const QString &text, bool typable)
{
    return { road(entry, text, typable), entry.readsPasteAgain,
        entry.insertsPasteLate || entry.readsPasteAgain, entry.droppedAtEnd, entry.textReads };
}
