#pragma once

// Empties the clipboard. The engine uses it to put back a clipboard that was
// empty before its paste.
class PasteboardClearer
{
public:
    static PasteboardClearer &clearer();
    void clear();

private:
    PasteboardClearer() = default;
};
