#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Looks at the shape of a property list before the bytes reach the parser.
// libplist parses by recursion, so a hostile file nested many thousand levels
// deep exhausts the stack; and it parses an object of a binary file once per
// reference, so a small file of arrays that each refer twice to the next one
// expands beyond any memory.
namespace PlistShapeCheck {
// An error text when the arrays and dictionaries of the XML or binary
// property list nest deeper than maximumDepth, when a binary one would expand
// to far more objects than its size warrants, or when its layout cannot be
// followed safely (objects outside the file, references that loop).
std::optional<QString> error(const QByteArray &bytes, int maximumDepth);
} // namespace PlistShapeCheck
