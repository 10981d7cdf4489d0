// Any bytes as a keyed archive holding styled text and storages: unarchiving
// must end in a value or an error, and styled text read must archive again.
// Read in steps, with long lists cut after one value, it must end alike.
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/StagedUnarchiver.h"
#include "foundation/StyledText.h"
#include "model/StorageRegistry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StorageRegistry::registerArchivedClasses();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<QVariant> value = KeyedUnarchiver::unarchiveObject(bytes);
    if (value && value->metaType() == QMetaType::fromType<StyledText>()) {
        const StyledText text = value->value<StyledText>();
        (void)text.convertToString();
        (void)text.pictures();
        (void)KeyedArchiver::archivedData(*value);
    }
    if (Result<StagedUnarchiver> staged = StagedUnarchiver::open(bytes, 1)) {
        for (Result<StagedUnarchiver::Batch> batch = staged.value().next(2);
             batch && !batch->values.isEmpty(); batch = staged.value().next(2)) { }
    }
    return 0;
}
