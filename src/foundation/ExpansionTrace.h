#pragma once

#include <QLoggingCategory>

// Where the time of one expansion goes: each stage of its road, from the
// delimiter key heard to the user's clipboard put back, writes a line with
// the system's monotonic clock in nanoseconds, the clock every process on the
// machine shares, so a driver can set the stages against the moment it typed
// the key. Off unless the rules enable "tallowfen.trace.debug"; then a line
// reads "stage=<name> t=<nanoseconds>".
Q_DECLARE_LOGGING_CATEGORY(lcTrace)

namespace ExpansionTrace {

// The stages, in the order one expansion passes them.
inline constexpr const char *KeyHeard = "key";
inline constexpr const char *WordMatched = "matched";
inline constexpr const char *ExpansionBuilt = "built";
inline constexpr const char *ClipboardSaved = "saved";
inline constexpr const char *ClipboardOwned = "owned";
inline constexpr const char *BurstSent = "burst";
inline constexpr const char *FetchAnswered = "fetched";
inline constexpr const char *KeysReleased = "released";
inline constexpr const char *ClipboardRestored = "restored";

qint64 now();
void stage(const char *name);

} // namespace ExpansionTrace
