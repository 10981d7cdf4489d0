// Date and time codes and date shifts: any tag text after a "%" is built at
// fixed instants, the earliest and latest a date can be among them.
#include "engine/SnippetTag.h"
#include "engine/snippetsParser.h"
#include "platform/fake/FakeClock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FakeClock *clock = FakeClock::install();
    if (size < 1)
        return 0;
    static const QList<QDateTime> instants { QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)),
        QDateTime(QDate(1, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)) };
    clock->setNow(instants.at(data[0] % instants.size()));
    const QString tags = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    for (qsizetype at = tags.indexOf(u'%'); at >= 0; at = tags.indexOf(u'%', at + 1))
        (void)SnippetTag::scan(tags, at);
    (void)snippetsParser::createExpansion({}, PlainOrStyledText(QStringLiteral("%") + tags), QString());
    return 0;
}
