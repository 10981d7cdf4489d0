// Any bytes as a property list: reading must end in a value or an error, and
// a value read must write back.
#include "foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const PropertyList::ReadResult read = PropertyList::fromData(bytes);
    if (read.ok())
        (void)PropertyList::toXml(read.value);
    return 0;
}
