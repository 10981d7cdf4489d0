#include "AHK.h"

#include "backup/MKImport.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The units that open each line: the "::" before its abbreviation.
constexpr qsizetype LineOpening = 2;

// The file's text; empty when it cannot be read as UTF-8 (a byte-order mark is dropped).
QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    return decoder.hasError() ? QString() : text;
}

} // namespace

ShortcutNode::Ptr AHK::importWithPath(const QString &path)
{
    ShortcutNode::Ptr group = MKImport::newGroup(GroupName);
    const QString text = readUtf8(path);
    if (text.size() <= LineOpening)
        return group;
    QString line;
    std::optional<QString> abbreviation;
    for (qsizetype i = LineOpening; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit == QLatin1Char('\n')) {
            if (abbreviation)
                group->appendChild(MKImport::newShortcut(*abbreviation, line));
            line.clear();
            i += LineOpening;
        } else if (unit == QLatin1Char(':') && line.endsWith(QLatin1Char(':'))) {
            line.chop(1);
            abbreviation = line;
            line.clear();
        } else {
            line += unit;
        }
    }
    return group;
}
