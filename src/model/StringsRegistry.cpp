#include "StringsRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {

// The length of the name cut from a text of this string, moved back by one
// rather than split a surrogate pair.
qsizetype nameLength(const QString &string)
{
    if (string.size() <= StringsRegistry::NameLength)
        return string.size();
    const qsizetype length = StringsRegistry::NameLength;
    return string.at(length - 1).isHighSurrogate() && string.at(length).isLowSurrogate() ? length - 1
                                                                                         : length;
}

} // namespace

QSharedPointer<ScriptDescription> StringsRegistry::createDescriptionWithScript(
    const QByteArray &data, const QString &forStorageAtPath)
{
    auto script = QSharedPointer<ScriptDescription>::create();
    const QString text = QString::fromUtf8(data);
    script->setFilePath(findNewPathForScript(forStorageAtPath));
    script->setScript(text);
    script->setName(nameForScript(text));
    script->setDateModified(QDateTime::currentDateTime());
    return script;
}

void StringsRegistry::fillTextItem(
    StyledItem &item, const QByteArray &data, const QString &folder, const QDateTime &date)
{
    item.setFilePath(findNewPathForStoragePath(folder));
    if (const std::optional<StyledText> text = styledTextFromData(data)) {
        item.setString(*text);
        item.setName(PlainOrStyledText(nameForString(*text)));
    }
    item.setDateModified(date);
}

std::optional<PlainOrStyledText> StringsRegistry::nameFromDictionary(const OrderedDict &dictionary)
{
    const QVariant name = dictionary.value(DictionaryNameKey);
    if (!dictionary.value(DictionaryIsAttributedKey).toBool())
        return name.isValid() ? std::optional<PlainOrStyledText>(QString::fromUtf8(name.toByteArray()))
                              : std::nullopt;
    const std::optional<StyledText> styled = StyledItem::unarchivedText(name.toByteArray());
    return styled ? std::optional<PlainOrStyledText>(*styled) : std::nullopt;
}

StyledText StringsRegistry::nameForString(const StyledText &text)
{
    return text.substring(0, nameLength(text.string()));
}

QString StringsRegistry::nameForScript(const QString &script)
{
    return script.left(nameLength(script));
}

QString StringsRegistry::findNewPathForStoragePath(const QString &folder)
{
    return firstFreePath(folder, TextFileName);
}

QString StringsRegistry::findNewPathForScript(const QString &folder)
{
    return firstFreePath(folder, ScriptFileName);
}

QString StringsRegistry::firstFreePath(const QString &folder, const QString &fileName)
{
    // A folder of thousands of clips would cost as many look-ups for each new
    // one: the search starts after the number last handed out while that
    // file still exists. The program never deletes item files, so the numbers
    // below it stay taken; when the file is gone (the folder was replaced or
    // the name never used) the search starts again from 0.
    static QMutex mutex;
    static QHash<QString, qint64> nextNumbers;
    const QMutexLocker locker(&mutex);
    const QDir dir(folder);
    const QString key = dir.filePath(fileName);
    qint64 n = nextNumbers.value(key);
    if (n > 0 && !QFileInfo::exists(dir.filePath(fileName.arg(n - 1))))
        n = 0;
    for (;; ++n) {
        const QString path = dir.filePath(fileName.arg(n));
        if (!QFileInfo::exists(path)) {
            nextNumbers.insert(key, n + 1);
            return path;
        }
    }
}

std::optional<StyledText> StringsRegistry::styledTextFromData(const QByteArray &data)
{
    if (const std::optional<StyledText> archived = StyledItem::unarchivedText(data))
        return archived;
    // A binary property list that holds no styled text is no text either.
    if (data.startsWith("bplist"))
        return std::nullopt;
    return StyledText(QString::fromUtf8(data));
}
