#pragma once

#include "foundation/OrderedDict.h"
#include "foundation/StyledText.h"
#include "model/ScriptDescription.h"
#include "model/StyledItem.h"

#include <QSharedPointer>

// Makes new items with fresh file names in a storage's folder: clips and
// notes from styled-text data, scripts from their text, and clips and notes
// from the dictionaries of a backup.
class StringsRegistry
{
public:
    static constexpr qsizetype NameLength = 256;
    static inline const QString TextFileName = QStringLiteral("%1.rtfd");
    static inline const QString ScriptFileName = QStringLiteral("Script%1.scpt");
    static inline const QString DictionaryStringKey = QStringLiteral("string");
    static inline const QString DictionaryDateModifiedKey = QStringLiteral("dateModified");
    static inline const QString DictionaryNameKey = QStringLiteral("name");
    static inline const QString DictionaryIsAttributedKey = QStringLiteral("isAttributed");

    // A new clip or note (Item) from the data (see styledTextFromData): its
    // text and its name, the start of the text, are written to new files.
    template<class Item>
    static QSharedPointer<Item> createDescriptionWithStringData(
        const QByteArray &data, const QString &forStorageAtPath)
    {
        auto item = QSharedPointer<Item>::create();
        fillTextItem(*item, data, forStorageAtPath, QDateTime::currentDateTime());
        return item;
    }
    // A new script from its UTF-8 text.
    static QSharedPointer<ScriptDescription> createDescriptionWithScript(
        const QByteArray &data, const QString &forStorageAtPath);
    // A clip from a clip dictionary of a backup: its "string" data and "dateModified".
    template<class Item>
    static QSharedPointer<Item> createDescriptionWithDictionaryData(
        const OrderedDict &dictionary, const QString &forStorageAtPath)
    {
        auto item = QSharedPointer<Item>::create();
        fillTextItem(*item, dictionary.value(DictionaryStringKey).toByteArray(), forStorageAtPath,
            dictionary.value(DictionaryDateModifiedKey).toDateTime());
        return item;
    }
    // A note from a note dictionary of a backup, with its own stored name.
    template<class Item>
    static QSharedPointer<Item> createNoteDescriptionWithDictionaryData(
        const OrderedDict &dictionary, const QString &forStorageAtPath)
    {
        auto item = createDescriptionWithDictionaryData<Item>(dictionary, forStorageAtPath);
        item->setName(nameFromDictionary(dictionary));
        return item;
    }

    // The start of the text, at most NameLength UTF-16 units, never half a character.
    static StyledText nameForString(const StyledText &text);
    static QString nameForScript(const QString &script);
    // A "<n>.rtfd" (or "Script<n>.scpt") in the folder with no file yet: the first one from 0 in a
    // folder not met before, else the first one after the number last handed out or known (see below).
    static QString findNewPathForStoragePath(const QString &folder);
    static QString findNewPathForScript(const QString &folder);
    // Has the search for a free name in the folders of the items' files start after the highest
    // number those files bear, so that it looks at no name below it: the names of items the program
    // holds stay theirs even when their files have gone. Never lowers the numbers known, so items
    // handed in several calls count as if handed at once. Safe on any thread.
    static void continueAfter(const QList<StorageItemPtr> &items);
    // Forgets the numbers handed out and known, as a new start of the program would.
    static void resetForTesting();

    // Styled text from the bytes of a text file (our archive of styled text)
    // or from UTF-8 plain text; absent for a binary property list that holds
    // no styled text.
    static std::optional<StyledText> styledTextFromData(const QByteArray &data);

private:
    static void fillTextItem(
        StyledItem &item, const QByteArray &data, const QString &folder, const QDateTime &date);
    static std::optional<PlainOrStyledText> nameFromDictionary(const OrderedDict &dictionary);
    static QString firstFreePath(const QString &folder, const QString &fileName);
    // What the next numbers are kept under: the folder's path joined with the file name pattern.
    static QString numberKey(const QString &folder, const QString &fileName);
};
