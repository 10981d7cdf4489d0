#include "StringDescription.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "model/MSettings.h"
#include "platform/Alerts.h"

namespace {

struct HumanSize
{
    float value = 0;
    int unit = 0; // index into SizeUnits
};

// Divides by 1024 while the value is above 1024, up to the last unit: a file
// of 1 GB or more stays in megabytes.
HumanSize humanSize(quint64 bytes)
{
    HumanSize size { static_cast<float>(bytes), 0 };
    const int lastUnit = StringDescription::SizeUnits.size() - 1;
    while (size.value > 1024 && size.unit < lastUnit) {
        size.value /= 1024;
        ++size.unit;
    }
    return size;
}

// Whether a size exceeds the limit given in the limit's unit; an unknown unit sets no limit.
bool exceedsLimit(const HumanSize &size, float limit, const QString &limitUnit)
{
    const int limitIndex = StringDescription::SizeUnits.indexOf(limitUnit);
    if (limitIndex < 0)
        return false;
    return size.unit > limitIndex || (size.unit == limitIndex && size.value > limit);
}

} // namespace

QVariant StringDescription::toArchivable()
{
    return archivable<StringDescription>();
}

void StringDescription::registerArchivedClass()
{
    registerStyledItemClass<StringDescription>();
}

QString StringDescription::humanReadableStringFromBytes(quint64 bytes) const
{
    const HumanSize size = humanSize(bytes);
    const MSettings &settings = MSettings::instance();
    if (exceedsLimit(size, settings.clipsSize(), settings.clipsBytes()))
        Platform::get<Alerts>().show({ WarningTitle, SizeExceededText, { WarningButton } });
    return QString::asprintf("%4.2f %s", size.value, qUtf8Printable(SizeUnits.at(size.unit)));
}

void StringDescription::stringWritten(qint64 bytes)
{
    humanReadableStringFromBytes(static_cast<quint64>(bytes));
}
