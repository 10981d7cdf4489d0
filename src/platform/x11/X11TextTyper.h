#pragma once

#include "X11Display.h"
#include "X11Keymap.h"

#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

// Finds the keys that type a text on the server's keyboard map. A character on a key of the first layout
// is typed with that key, with Shift where it is on the key's shifted level; a line break is Return and a
// tab is Tab. Any other character gets a key the map leaves empty, bound to it on the server: the key
// stays bound afterwards, since an application reads the map only as it handles the key, which may be
// well after the press, and it must find the character still there.
class X11TextTyper
{
public:
    struct Stroke
    {
        xkb_keycode_t keycode = 0;
        bool shift = false;
    };

    explicit X11TextTyper(std::shared_ptr<X11Keymap> keymap);

    // Whether keys can type every character of the text: no control characters but line breaks and
    // tabs, no picture's placeholder, and enough empty keys for the characters no key types.
    bool canType(const QString &text) const;
    // The strokes that type the text, binding empty keys on the display as needed; absent when some
    // character cannot be typed.
    std::optional<std::vector<Stroke>> strokes(Display *display, const QString &text);

private:
    // The characters of a text that no key of the map types: those bound here already, and the others.
    struct Needs
    {
        std::set<xkb_keysym_t> bound;
        std::set<xkb_keysym_t> unbound;
    };

    std::optional<Stroke> keyOnMap(xkb_keysym_t keysym) const;
    std::vector<xkb_keycode_t> emptyKeys() const;
    Needs keysNeeded(const QString &text) const;
    // Marks the bound key as the one used last.
    void touch(xkb_keycode_t key);
    xkb_keycode_t bind(Display *display, xkb_keysym_t keysym);

    std::shared_ptr<X11Keymap> m_keymap;
    // Keys bound here, by keysym, and the order they were last used in (oldest first), to be reused
    // when no key is left empty.
    std::unordered_map<xkb_keysym_t, xkb_keycode_t> m_bound;
    std::vector<xkb_keycode_t> m_boundOrder;
};
