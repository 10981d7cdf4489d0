#pragma once

#include "foundation/KeyedArchiveRegistry.h"

#include <QList>

// Styled text in keyed archives, as our own class "StyledText": its string
// and its attribute runs, each an object of the class "StyledTextRun" with its
// length and the attributes that are set, a picture as its data and file
// name. A styled text reached twice is archived once (by StyledText::identity)
// and comes back as one shared value.
namespace StyledTextArchiving {

inline const QString StyledTextClass = QStringLiteral("StyledText");
inline const QString RunClass = QStringLiteral("StyledTextRun");

// The registry adds these when it is first used.
QList<ArchivedClass> archivedClasses();

} // namespace StyledTextArchiving
