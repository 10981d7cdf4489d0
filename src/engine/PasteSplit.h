#pragma once

#include "model/PlainOrStyledText.h"

#include <QString>

// A text to paste, split for an application that drops some characters from the end of a paste (see
// KeySender::PasteHabits): those that end the text are pressed as keys behind the paste instead,
// so the space or line break that ends an expansion stays. A text of nothing else is pasted whole, as
// an empty paste would insert whatever the clipboard held before.
struct PasteSplit
{
    PlainOrStyledText pasted;
    // Spaces, tabs and line breaks, in order.
    QString pressed;

    static PasteSplit of(const PlainOrStyledText &text, const QString &dropped);
};
