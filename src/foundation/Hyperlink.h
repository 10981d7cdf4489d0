#pragma once

#include "foundation/StyledText.h"

#include <QVariant>

// Linked text for the styled editors.
namespace Hyperlink {

// Shown in place of a value that is no text at all.
inline const QString NotText = QStringLiteral("****************");

// The value as styled text linked to the address over its whole length: plain text gets the link alone,
// styled text keeps its own attributes, and anything else becomes NotText.
StyledText hyperlinkFromString(const QVariant &value, const QString &url);

} // namespace Hyperlink
