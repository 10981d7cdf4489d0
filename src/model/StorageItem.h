#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QEnableSharedFromThis>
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

    virtual ~StorageItem() = default;

    const QString &filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }
    const QDateTime &dateModified() const { return m_dateModified; }
    void setDateModified(const QDateTime &date) { m_dateModified = date; }
    // For a clip: the types the clipboard offered when it was taken.
    const QVariant &context() const { return m_context; }
    void setContext(const QVariant &context) { m_context = context; }
    // For a clip: when it was taken, as shown to the user.
    const QString &date() const { return m_date; }
    void setDate(const QString &date) { m_date = date; }
    const QString &application() const { return m_application; }
    void setApplication(const QString &application) { m_application = application; }
    // For a clip: "RTF", "Image" or "Text/URL".
    const QString &info() const { return m_info; }
    void setInfo(const QString &info) { m_info = info; }
    // The order id; for a clip its clip code by position.
    const QString &cid() const { return m_cid; }
    void setCid(const QString &cid) { m_cid = cid; }

    // The path of the name file beside the text file.
    virtual QString descriptionPath() const = 0;
    // The name the archive records the item under.
    virtual QString className() const = 0;
    // The item as the archive holds it: a shared pointer of its own class.
    virtual QVariant toArchivable() = 0;
    // A new item of the same class with the same fields.
    virtual QSharedPointer<StorageItem> copy() const = 0;
    // The item an archived value holds; null when it holds none.
    static QSharedPointer<StorageItem> fromArchivable(const QVariant &value);

    // Items of one class are the same item when they keep their text in the same file.
    bool isEqual(const StorageItem &other) const;

protected:
    void encodeFileFields(KeyedArchiver &archiver) const;
    void encodeClipFields(KeyedArchiver &archiver) const;
    // Reads every common field that is present.
    void decodeCommonFields(KeyedUnarchiver &unarchiver);

    // The text file's folder and base name followed by the suffix.
    QString pathBesideText(const QString &suffix) const;
    // Replaces the file in one step; a failed write leaves the old file as it was.
    static bool writeAtomically(const QString &path, const QByteArray &bytes);
    // Absent when the file is missing or cannot be read.
    static std::optional<QByteArray> readFile(const QString &path);
    void postModified();

private:
    QString m_filePath;
    QDateTime m_dateModified;
    QVariant m_context;
    QString m_date;
    QString m_application;
    QString m_info;
    QString m_cid;
};

using StorageItemPtr = QSharedPointer<StorageItem>;
