#pragma once

#include "foundation/OrderedDict.h"
#include "model/MKHotKey.h"

#include <optional>

// Hot keys from their stored dictionaries.
namespace HotKey {

// A missing key code or flags gives 0, a missing character the empty text.
// Absent when a field holds a value of another type.
std::optional<MKHotKey> convertToHotKey(const OrderedDict &dict);

} // namespace HotKey
