#pragma once

#include "foundation/CompactPath.h"

#include <QByteArray>
#include <QDateTime>
#include <QEnableSharedFromThis>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <optional>

class KeyedArchiver;
class KeyedUnarchiver;

// One stored clip, note or script. The storage's archive keeps the few fields
// below; the text and the name live in two files of the item's own beside
// each other in the storage's folder, and are read from and written to those
// files at every access, never kept in memory.
class StorageItem : public QEnableSharedFromThis<StorageItem>
{
public:
    static inline const QString StringModifiedNotification = QStringLiteral("kStringModifiedNotification");
    static inline const QString FilePathKey = QStringLiteral("filePath");
    static inline const QString DateModifiedKey = QStringLiteral("dateModified");
    static inline const QString ContextKey = QStringLiteral("context");
    static inline const QString DateKey = QStringLiteral("date");
    static inline const QString ApplicationKey = QStringLiteral("application");
    static inline const QString InfoKey = QStringLiteral("info");
    static inline const QString CidKey = QStringLiteral("cid");
    static constexpr const char *WriteLog = "writeToFile %s";

    // What the archive keeps of an item of any class, but its order id. An item
    // shares it with the copies that writes of the archive make of it, and
    // copies it only when it changes while such a copy still holds it.
    struct Fields : QSharedData
    {
        CompactPath filePath; // its folder shared by every item in it
        QDateTime dateModified;
        QVariant context;
        QString date;
        QString application;
        QString info;
        bool isAttributed = false; // styled items: whether the name file holds styled text
        QString languageType; // scripts
    };
    using Thawer = QSharedPointer<StorageItem> (*)(const QSharedDataPointer<Fields> &);
    // An item as a write of the archive is to hold it, taken on the main thread
    // for next to nothing: its fields as they are now, how to make an item of
    // its class, and the item itself as an identity only, never reached through.
    struct Frozen
    {
        const StorageItem *identity = nullptr;
        Thawer thaw = nullptr;
        QSharedDataPointer<Fields> fields;
        QString cid;
    };

    virtual ~StorageItem() = default;

    QString filePath() const { return d->filePath.toString(); }
    // The same path, compared and hashed without putting it together.
    const CompactPath &compactFilePath() const { return d->filePath; }
    void setFilePath(const QString &path) { d->filePath = CompactPath(path); }
    const QDateTime &dateModified() const { return d->dateModified; }
    void setDateModified(const QDateTime &date) { d->dateModified = date; }
    // For a clip: the types the clipboard offered when it was taken.
    const QVariant &context() const { return d->context; }
    void setContext(const QVariant &context) { d->context = context; }
    // For a clip: when it was taken, as shown to the user.
    const QString &date() const { return d->date; }
    void setDate(const QString &date) { d->date = date; }
    const QString &application() const { return d->application; }
    void setApplication(const QString &application) { d->application = application; }
    // For a clip: "RTF", "Image" or "Text/URL".
    const QString &info() const { return d->info; }
    void setInfo(const QString &info) { d->info = info; }
    // The order id; for a clip its clip code by position.
    const QString &cid() const { return m_cid; }
    void setCid(const QString &cid) { m_cid = cid; }

    Frozen frozen() const { return { this, thawer(), d, m_cid }; }
    // A new item of the frozen one's class with its fields; safe on any thread.
    static QSharedPointer<StorageItem> thawed(const Frozen &frozen);

    // The path of the name file beside the text file.
    virtual QString descriptionPath() const = 0;
    // The name the archive records the item under.
    virtual QString className() const = 0;
    // The item as the archive holds it: a shared pointer of its own class.
    virtual QVariant toArchivable() = 0;
    // The item an archived value holds; null when it holds none.
    static QSharedPointer<StorageItem> fromArchivable(const QVariant &value);

    // Items of one class are the same item when they keep their text in the same file.
    bool isEqual(const StorageItem &other) const;

protected:
    // How frozen items of the class are thawed: withFields<Item>.
    virtual Thawer thawer() const = 0;
    template<class Item>
    static QSharedPointer<StorageItem> withFields(const QSharedDataPointer<Fields> &fields)
    {
        QSharedPointer<StorageItem> item = QSharedPointer<Item>::create();
        item->d = fields;
        return item;
    }
    const Fields &fields() const { return *d; }
    Fields &fields() { return *d; }

    void encodeFileFields(KeyedArchiver &archiver) const;
    void encodeClipFields(KeyedArchiver &archiver) const;
    // Reads every common field that is present.
    void decodeCommonFields(KeyedUnarchiver &unarchiver);

    // The text file's folder and base name followed by the suffix.
    QString pathBesideText(const QString &suffix) const;
    // Absent when the file is missing or cannot be read.
    static std::optional<QByteArray> readFile(const QString &path);
    void postModified();

private:
    QSharedDataPointer<Fields> d { new Fields };
    // Kept apart from the shared fields: every new clip renumbers the whole history, which would
    // otherwise copy the fields of every clip that a write of the archive in flight still holds.
    QString m_cid;
};

using StorageItemPtr = QSharedPointer<StorageItem>;
