#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class KeyedArchiver;
class KeyedUnarchiver;

// How one of the program's own value types is written into a keyed archive
// and read back.
struct ArchivedClass
{
    QString className;
    QStringList classes; // the class name followed by its superclasses
    QMetaType type;
    std::function<void(const QVariant &, KeyedArchiver &)> encode;
    std::function<QVariant(KeyedUnarchiver &)> decode;
    // Empty for types without identity; otherwise values with equal identity
    // are one object, archived once and unarchived as one shared value.
    std::function<const void *(const QVariant &)> identity;
};

// The classes a keyed archive may hold besides strings, numbers, data, dates,
// arrays and dictionaries. An archived object whose class is not registered
// does not decode.
class KeyedArchiveRegistry
{
public:
    // Registers T under className. encode writes the fields of a value through
    // the archiver; decode reads them back through the unarchiver (reporting
    // bad fields with KeyedUnarchiver::fail). identity, when given, says which
    // values are the same object, e.g. the address of their shared data.
    // A later registration of the same type or class name replaces this one.
    template<class T>
    static void registerClass(const QString &className, const QStringList &superclasses,
        std::function<void(const T &, KeyedArchiver &)> encode, std::function<T(KeyedUnarchiver &)> decode,
        std::function<const void *(const T &)> identity = {})
    {
        add(makeClass<T>(className, superclasses, std::move(encode), std::move(decode), std::move(identity)));
    }

    // The entry that registerClass adds, for the classes of the foundation
    // itself, which the registry adds when it is first used.
    template<class T>
    static ArchivedClass makeClass(const QString &className, const QStringList &superclasses,
        std::function<void(const T &, KeyedArchiver &)> encode, std::function<T(KeyedUnarchiver &)> decode,
        std::function<const void *(const T &)> identity = {})
    {
        ArchivedClass entry;
        entry.className = className;
        entry.classes
            = QStringList { className } + (superclasses.isEmpty() ? QStringList { RootClass } : superclasses);
        entry.type = QMetaType::fromType<T>();
        entry.encode = [encode](const QVariant &value, KeyedArchiver &archiver) {
            encode(*static_cast<const T *>(value.constData()), archiver);
        };
        entry.decode
            = [decode](KeyedUnarchiver &unarchiver) { return QVariant::fromValue(decode(unarchiver)); };
        if (identity) {
            entry.identity = [identity](const QVariant &value) {
                return identity(*static_cast<const T *>(value.constData()));
            };
        }
        return entry;
    }

    // Null when the type or class name is not registered.
    static const ArchivedClass *forType(QMetaType type);
    static const ArchivedClass *forClassName(const QString &className);

    // The superclass of every class that names none.
    static inline const QString RootClass = QStringLiteral("NSObject");

private:
    static void add(ArchivedClass entry);
};
