#include "StringsRegistry.h"

#include "foundation/Singletons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <optional>

namespace {

// Where the search for a free name starts in one folder, for one file name pattern.
struct Numbers
{
    qint64 next = 0; // after the number last handed out or known
    qint64 floor = 0; // after the highest number held by a known item: the search never starts below
};

// The numbers of each folder and file name pattern (see numberKey).
struct NextNumbers
{
    QMutex mutex;
    QHash<QString, Numbers> numbers;
};

NextNumbers &nextNumbers()
{
    static NextNumbers next;
    Singletons::registerOnce<StringsRegistry>();
    return next;
}

// The number in a file name made from the pattern ("%1.rtfd"), or absent when the name is not one of them.
std::optional<qint64> numberIn(QStringView fileName, QStringView pattern)
{
    const qsizetype slot = pattern.indexOf(u"%1");
    const QStringView prefix = pattern.left(slot);
    const QStringView suffix = pattern.mid(slot + 2);
    if (fileName.size() <= prefix.size() + suffix.size() || !fileName.startsWith(prefix)
        || !fileName.endsWith(suffix))
        return std::nullopt;
    bool ok = false;
    const qint64 number
        = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size()).toLongLong(&ok);
    return ok && number >= 0 ? std::optional(number) : std::nullopt;
}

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

void StringsRegistry::continueAfter(const QList<StorageItemPtr> &items)
{
    QHash<QString, qint64> found;
    for (const StorageItemPtr &item : items) {
        const QString filePath = item->filePath();
        const QStringView path(filePath);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        for (const QString &fileName : { TextFileName, ScriptFileName }) {
            if (const std::optional<qint64> number = numberIn(path.mid(slash + 1), fileName)) {
                qint64 &next = found[numberKey(path.left(slash).toString(), fileName)];
                next = std::max(next, *number + 1);
            }
        }
    }
    NextNumbers &next = nextNumbers();
    const QMutexLocker locker(&next.mutex);
    // Items read in batches each raise the numbers; none lowers them.
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        Numbers &numbers = next.numbers[it.key()];
        numbers.floor = std::max(numbers.floor, it.value());
        numbers.next = std::max(numbers.next, it.value());
    }
}

void StringsRegistry::resetForTesting()
{
    NextNumbers &next = nextNumbers();
    const QMutexLocker locker(&next.mutex);
    next.numbers.clear();
}

QString StringsRegistry::numberKey(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(fileName);
}

QString StringsRegistry::firstFreePath(const QString &folder, const QString &fileName)
{
    // A folder of thousands of clips would cost as many look-ups for each new
    // one: the search starts after the number last handed out while that
    // file still exists. The program never deletes item files, so the numbers
    // below it stay taken; when the file is gone (the folder was replaced or
    // the name never used) the search starts again from the floor, 0 unless
    // known items hold numbers.
    NextNumbers &next = nextNumbers();
    const QMutexLocker locker(&next.mutex);
    const QDir dir(folder);
    Numbers &numbers = next.numbers[numberKey(folder, fileName)];
    qint64 n = numbers.next;
    if (n > numbers.floor && !QFileInfo::exists(dir.filePath(fileName.arg(n - 1))))
        n = numbers.floor;
    for (;; ++n) {
        QString path = dir.filePath(fileName.arg(n));
        if (!QFileInfo::exists(path)) {
            numbers.next = n + 1;
            return path;
        }
    }
}

std::optional<StyledText> StringsRegistry::styledTextFromData(const QByteArray &data)
{
    if (std::optional<StyledText> archived = StyledItem::unarchivedText(data))
        return archived;
    // A binary property list that holds no styled text is no text either.
    if (data.startsWith("bplist"))
        return std::nullopt;
    return StyledText(QString::fromUtf8(data));
}
