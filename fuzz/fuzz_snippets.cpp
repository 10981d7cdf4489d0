// Any text as an expansion, plain and styled: the build must end with a text
// whose cursor, when it has one, lies inside it.
#include "FuzzShortcuts.h"
#include "engine/snippetsParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzShortcuts shortcuts;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TextAttributes bold;
    bold.bold = true;
    for (const PlainOrStyledText &expansion :
        { PlainOrStyledText(text), PlainOrStyledText(StyledText(text, bold)) }) {
        const snippetsParser::Expansion built
            = snippetsParser::createExpansion(shortcuts.myShortcuts(), expansion, QStringLiteral("Fuzz"));
        if (built.cursor > built.text.length())
            std::abort();
    }
    return 0;
}
