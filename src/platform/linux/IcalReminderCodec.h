#pragma once

#include "platform/ReminderStore.h"

#include <optional>

// Reads a reminder from the text of an iCalendar file holding one VTODO and
// writes one back. Writing changes only the fields that differ from the text
// the reminder was read from, so everything else of the item (properties of
// other programs, the form of unchanged values) stays as it was.
namespace IcalReminderCodec {

inline constexpr const char *ProductId = "-//Tallowfen//Reminders//EN";
inline constexpr const char *ProximityProperty = "X-TALLOWFEN-PROXIMITY";
inline constexpr const char *RadiusProperty = "X-TALLOWFEN-RADIUS";

// The reminder of the text; absent when the text holds no readable VTODO. Its writable flag tells
// whether libical keeps every line of it.
std::optional<Reminder> read(const QByteArray &text);
// The text of the reminder: its source with the changed fields written in, or a new calendar when it
// has no source. `now` stamps the change.
QByteArray write(const Reminder &reminder, const QDateTime &now);

} // namespace IcalReminderCodec
