#pragma once

#include "foundation/NotificationCenter.h"
#include "foundation/OrderedDict.h"
#include "model/PlainOrStyledText.h"
#include "model/StorageItem.h"

#include <QEnableSharedFromThis>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

class KeyedArchiver;
class KeyedUnarchiver;

// A named, typed list of items, newest first, with a folder of its own: the
// clip history, a notes group or a script type. Clips are numbered by
// position and a new clip replaces an equal older one unless duplicates are
// kept; notes and scripts refuse a second item of the same name. Every change
// posts StorageUpdatedNotification with the storage as object, and tells the
// lists that show the items which rows changed through the signals below.
class StringStorage : public QObject, public QEnableSharedFromThis<StringStorage>
{
    Q_OBJECT

public:
    static inline const QString ClassName = QStringLiteral("StringStorage");
    static inline const QString ClippingsType = QStringLiteral("StringStorageTypeClippings");
    static inline const QString NotesType = QStringLiteral("StringStorageTypeNotes");
    static inline const QString ScriptsType = QStringLiteral("StringStorageTypeScripts");
    static inline const QString StorageUpdatedNotification = QStringLiteral("StringStorageUpdated");
    static inline const QString MutableDescriptionKey = QStringLiteral("mutableDescription");
    static inline const QString StoragePathKey = QStringLiteral("storagePath");
    static inline const QString StorageNameKey = QStringLiteral("storageName");
    static inline const QString StorageTypeKey = QStringLiteral("storageType");
    static inline const QString ClipDateFormat = QStringLiteral("dd-MM-yyyy 'AT' HH:mm");
    static inline const QString CidFormat = QStringLiteral(";%1");
    // Parts of data type names, and the label a clip of such data gets.
    static inline const QString RtfTypePart = QStringLiteral("Rich Text Format");
    static inline const QString RtfdTypePart = QStringLiteral("RTFD");
    static inline const QString TiffTypePart = QStringLiteral("TIFF");
    static inline const QString StringTypePart = QStringLiteral("NSStringPboardType");
    static inline const QString PlainTextTypePart = QStringLiteral("plain-text");
    static inline const QString RtfInfo = QStringLiteral("RTF");
    static inline const QString ImageInfo = QStringLiteral("Image");
    static inline const QString TextInfo = QStringLiteral("Text/URL");
    static inline const QString DuplicateNoteTitle = QStringLiteral("Notes");
    static inline const QString DuplicateNoteText = QStringLiteral("Duplicate Note Name Cannot be used");
    static inline const QString DuplicateScriptTitle = QStringLiteral("Scripts");
    static inline const QString DuplicateScriptText = QStringLiteral("Duplicate Script Name Cannot be used");
    static inline const QString DuplicateButton = QStringLiteral("Ok");
    // Keys of a clip restored from a backup dictionary.
    static inline const QString DictionaryApplicationKey = QStringLiteral("application");
    static inline const QString DictionaryCidKey = QStringLiteral("cid");
    static inline const QString DictionaryInfoKey = QStringLiteral("info");

    StringStorage();
    ~StringStorage() override;

    // Lets the rows of an item edited through its own setters be reported (itemsChanged). A storage made
    // on the main thread does so from the start; one made on another thread once it is on the main one.
    void observeItemEdits();

    // The items, index 0 the newest. Change them only through the operations below.
    const QList<StorageItemPtr> &storageDescription() const { return m_items; }

    // A new clip at the top from styled-text data (our archive of styled
    // text, or UTF-8 plain text), with the clipboard's types as context,
    // made in the application in front now or in the one given.
    // Nothing at all while clips are switched off. True when the clip was added.
    bool insertStringData(const QByteArray &data, const QVariant &withContext);
    bool insertStringData(const QByteArray &data, const QVariant &withContext, const QString &application);
    // The same whatever the switch says: a clip of the program's own making, dated now and labelled by
    // the data type.
    void insertClipData(const QByteArray &data, const QVariant &withContext, const QString &application);
    // Inserts at the top by the rules of the storage's type; posts.
    void insertStringDescription(StorageItemPtr item);
    // Inserts at the top unless an item of the same name exists (then alerts); posts in both cases.
    void insertNoteDescription(const StorageItemPtr &note);
    void insertScriptDescription(const StorageItemPtr &script);
    // Renames a held note or script unless another item here has that name
    // already, by the rule of the inserts above: then alerts as they do and
    // leaves the name. True when renamed.
    bool renameNoteDescription(const StorageItemPtr &note, const PlainOrStyledText &name);
    bool renameScriptDescription(const StorageItemPtr &script, const QString &name);
    // A clip restored from a backup dictionary; duplicates and numbering apply.
    void insertDictionaryData(const OrderedDict &dictionary);
    // Clippings only: moves the item, which stands at the index, to the top; posts.
    void stringMoveTop(StorageItemPtr item, qsizetype atIndex);
    // Removes the item at the index and renumbers; an index outside the list does nothing.
    void removePastedClip(qsizetype index);
    // Removes the item equal to the given one; does nothing when it is not held.
    void removeStringDescription(const StorageItemPtr &item);
    // Replaces the item equal to the given one in place; does nothing when it is not held.
    void updateExistingScriptDescription(const StorageItemPtr &item);
    void removeAllStrings();
    // Adds items read after the storage's first ones (its older ones) below the others, and renumbers
    // the clips by position. Posts nothing: the items come from the archive.
    void appendReadItems(const QList<StorageItemPtr> &items);
    // Sets the items without telling observers, for a storage being built
    // (rebuilt from its files); clips are numbered by position.
    void replaceItems(const QList<StorageItemPtr> &items);
    // Gives each clip of a clippings storage its position as clip code.
    void reArrangeClipOrder();

    const QString &storagePath() const { return m_storagePath; }
    void setStoragePath(const QString &path) { m_storagePath = path; }
    const QString &storageName() const { return m_storageName; }
    void setStorageName(const QString &name) { m_storageName = name; }
    const QString &storageType() const { return m_storageType; }
    void setStorageType(const QString &type) { m_storageType = type; }
    // The type name of the clip data about to be inserted; decides the clip's label.
    const QString &storagDataType() const { return m_storagDataType; }
    void setStoragDataType(const QString &type) { m_storagDataType = type; }

    bool isClippings() const { return m_storageType == ClippingsType; }
    // The label of a clip of data of the type: "RTF", "Image", "Text/URL", or null.
    static QString infoForDataType(const QString &dataType);

    // The storage as the archive holds it: a shared pointer of its own class.
    virtual QVariant toArchivable();
    static void registerArchivedClass();
    // The storage an archived value holds; null when it holds none.
    static QSharedPointer<StringStorage> fromArchivable(const QVariant &value);
    // The storage as a write of the archive is to hold it, taken on the main
    // thread for next to nothing: an empty copy of it that follows no edits,
    // and its items frozen (see StorageItem::Frozen).
    struct Frozen
    {
        QSharedPointer<StringStorage> copy;
        QList<StorageItem::Frozen> items;
    };
    Frozen frozen() const;
    // The frozen storage's copy with its items thawed, made on the thread that
    // writes the archive. An item that several storages hold is thawed once,
    // through itemCopies, so the archive still holds it once.
    static QSharedPointer<StringStorage> thawed(
        const Frozen &frozen, QHash<const StorageItem *, StorageItemPtr> &itemCopies);

signals:
    // Each change of the list comes between an about-to signal, sent while the
    // list is still as it was, and a done signal. Rows are positions in
    // storageDescription(); a move names the row before and after it.
    void itemAboutToBeInserted(int row);
    void itemInserted(int row);
    // Rows first to last added at the end.
    void itemsAboutToBeAppended(int first, int last);
    void itemsAppended(int first, int last);
    void itemAboutToBeRemoved(int row);
    void itemRemoved(int row);
    void itemAboutToBeMoved(int from, int to);
    void itemMoved(int from, int to);
    // The rows hold other data than before: an item replaced, renumbered, or
    // edited through its own setters (which tell the storages that hold it).
    void itemsChanged(int first, int last);
    void itemsAboutToBeReset();
    void itemsReset();

protected:
    // A new storage of the same class and settings, without items.
    virtual QSharedPointer<StringStorage> emptyCopy() const;
    // Gives the copy the path, name and type of this storage; the copy follows no edits of items.
    QSharedPointer<StringStorage> withSettingsCopied(QSharedPointer<StringStorage> copy) const;
    void encodeFields(KeyedArchiver &archiver) const;
    void decodeFields(KeyedUnarchiver &unarchiver);

private:
    // The only places the list changes; each sends its signals.
    void insertAt(qsizetype row, const StorageItemPtr &item);
    void removeAt(qsizetype row);
    void replaceAt(qsizetype row, const StorageItemPtr &item);
    // Moves the row to the top, where the given item then stands.
    void bringToTop(qsizetype row, const StorageItemPtr &item);
    void itemModified(const void *item);
    void post();
    qsizetype indexOf(const StorageItemPtr &item) const;
    // The index of the first older clip with the same text, or -1.
    qsizetype indexOfDuplicate(const StorageItemPtr &item) const;
    // Whether an item other than the excepted one has the name; an absent name is nobody's.
    bool hasItemNamed(const std::optional<PlainOrStyledText> &name, const StorageItemPtr &except) const;
    static void alertDuplicateName(const QString &title, const QString &text);
    void insertUnlessNamed(const StorageItemPtr &item, const QString &title, const QString &text);

    QList<StorageItemPtr> m_items;
    QString m_storagePath;
    QString m_storageName;
    QString m_storageType;
    QString m_storagDataType;
    NotificationCenter::Token m_modifiedObserver = 0;
};

using StringStoragePtr = QSharedPointer<StringStorage>;
Q_DECLARE_METATYPE(QSharedPointer<StringStorage>)
