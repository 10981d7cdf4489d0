#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// Writes flattened RTFD (see src/backup/FlatRtfd.h) for the tests: the
// members in order, each a name and its contents.
namespace FlatRtfdWriter {

using Members = QList<std::pair<QString, QByteArray>>;

QByteArray write(const Members &members, quint32 version = 3);
// RTF text alone, as the member "TXT.rtf".
QByteArray withText(const QByteArray &rtf);

} // namespace FlatRtfdWriter
