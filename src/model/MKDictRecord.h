#pragma once

#include "foundation/Result.h"
#include "model/PlainOrStyledText.h"

#include <QList>
#include <QMetaType>
#include <optional>

class KeyedArchiver;
class KeyedUnarchiver;

// One abbreviation and its expansion from the dictionary file of the earlier
// product: a keyed archive whose root is an array of these records.
class MKDictRecord
{
public:
    static inline const QString ClassName = QStringLiteral("MKDictRecord");
    static inline const QString ReplaceWordKey = QStringLiteral("replaceWord");
    static inline const QString WithWordKey = QStringLiteral("withWord");

    MKDictRecord() = default;
    MKDictRecord(const std::optional<QString> &replaceWord, const std::optional<PlainOrStyledText> &withWord);

    // The abbreviation; absent when the record has none.
    const std::optional<QString> &replaceWord() const { return m_replaceWord; }
    // The expansion, plain or styled as it was stored; absent when the record has none.
    const std::optional<PlainOrStyledText> &withWord() const { return m_withWord; }

    // Reads the two fields; a missing one, or one of another type, is absent.
    static MKDictRecord initWithCoder(KeyedUnarchiver &coder);
    void encodeWithCoder(KeyedArchiver &coder) const;
    // Makes the class known to keyed archives; calling it again does nothing.
    static void registerArchiveClass();

    // The records of a dictionary file, in order; elements that are no records are skipped.
    static Result<QList<MKDictRecord>> recordsFromFile(const QString &path);

    bool operator==(const MKDictRecord &) const = default;

private:
    std::optional<QString> m_replaceWord;
    std::optional<PlainOrStyledText> m_withWord;
};

Q_DECLARE_METATYPE(MKDictRecord)
